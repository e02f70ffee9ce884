/*
 * Keeps settings as sections of keys and values in one text file that several running instances
 * may change. Reads go through Current, which parses the file again when its identity on disk has
 * changed and otherwise serves m_cache. Writes go through WriteAndTell to WriteValues, which takes
 * a lock file, re-reads the settings, puts in the new values and replaces the whole file. m_mutex
 * guards the cache between threads, the lock file orders writers in different processes, and the
 * mutex is taken first.
 */
#include "platform/profile_store.h"

#include "platform/ascii_text.h"

#include <cerrno>
#include <charconv>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "platform/file_io.h"
#include "platform/unique_fd.h"
#include "platform/user_folders.h"

namespace platform {

namespace {

// A settings file holds a few hundred lines; anything past this is not ours
// and is left unread rather than filling memory, and such a file is never
// written, so that nothing past what was read is lost.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr const char* kTooLarge = " is larger than 16 MiB, more than a settings file may hold";

void AppendHexEscape(std::string& out, unsigned char c)
{
    // Two digits are written even for small bytes, because Unescape reads exactly two: byte 7
    // becomes \x07.
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 0xf];
}

enum class Field { Section, Key, Value };

// Escapes so that the parser below gives back exactly `text`: line breaks,
// control bytes, the separator and the escape character itself, the blanks
// the parser trims, and a first character that would make a key line read as
// a section or a comment.
std::string Escape(std::string_view text, Field field)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A text of one character is first and last at once. Blanks inside the text can stay as
        // they are, since the parser trims only the ends.
        const bool edge = i == 0 || i + 1 == text.size();
        if (c == '\\')
            out += "\\\\";
        else if (c == '=')
            out += "\\=";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c == 0x7f || (edge && IsBlank(char(c))))
            AppendHexEscape(out, c);
        else if (i == 0 && field == Field::Key && (c == '[' || c == ';' || c == '#'))
            AppendHexEscape(out, c);
        else if (field == Field::Section && c == ']')
            AppendHexEscape(out, c);
        else
            out += char(c);
    }
    return out;
}

// An escape we did not write (a hand edit) is kept as it stands.
std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash at the very end has nothing after it to escape and is kept.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char next = text[i + 1];
        if (next == '\\' || next == '=') {
            out += next;
            ++i;
        } else if (next == 'r') {
            out += '\r';
            ++i;
        } else if (next == 'n') {
            out += '\n';
            ++i;
        } else if (next == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
                   HexDigit(text[i + 3]) >= 0) {
            // For \x5b this gives 5 * 16 + 11 = 91, the opening bracket. i moves over three
            // characters here and the loop step takes the fourth.
            out += char(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            // Only the backslash is taken, and the next round reads the following character by
            // itself, so \q stays \q.
            out += c;
        }
    }
    return out;
}

// Gives the position of the first `wanted` that no backslash precedes as an escape. In a\=b=c the
// character at index 2 is jumped over together with its backslash, and the result is 4.
std::size_t FindUnescaped(std::string_view text, char wanted)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == wanted)
            return i;
    }
    return std::string_view::npos;
}

std::optional<int> ParseInt(std::string_view text)
{
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value, 10);
    // The whole text has to be the number: 12abc stops early and 2147483648 is past the range of
    // int, so both give nullopt.
    if (error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

// One parsed file. The vectors keep the file's order for writing it back, and the maps hold
// positions, not pointers, so they stay right when a vector grows. Nothing is ever removed from
// the vectors, so a position holds as long as the object.
struct ProfileStore::Contents {
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::unordered_map<std::string, std::size_t> index; // folded key -> entry
    };
    std::vector<Section> sections;
    std::unordered_map<std::string, std::size_t> index; // folded name -> section

    const Section* Find(std::string_view name) const
    {
        auto it = index.find(AsciiLowered(name));
        // The pointer leads into `sections` and holds only until Obtain adds another section.
        return it == index.end() ? nullptr : &sections[it->second];
    }

    Section& Obtain(std::string_view name)
    {
        // The new section's position is the size before it is appended. A name that differs only
        // in ASCII case finds the section already there, whose first spelling is kept.
        auto [it, added] = index.emplace(AsciiLowered(name), sections.size());
        if (added)
            sections.push_back(Section{std::string(name), {}, {}});
        return sections[it->second];
    }

    const std::string* Value(std::string_view section, std::string_view key) const
    {
        const Section* found = Find(section);
        if (!found)
            return nullptr;
        auto it = found->index.find(AsciiLowered(key));
        return it == found->index.end() ? nullptr : &found->entries[it->second].second;
    }

    // The first of duplicated keys counts, as on reading; the others are dropped.
    static void Add(Section& section, std::string key, std::string value)
    {
        // emplace refuses a folded key that is already present, so Name=1 followed by NAME=2
        // leaves Name with 1.
        if (section.index.emplace(AsciiLowered(key), section.entries.size()).second)
            section.entries.emplace_back(std::move(key), std::move(value));
    }

    void Set(std::string_view sectionName, std::string_view key, std::string_view value)
    {
        // An existing key keeps its place and spelling and only its value changes; a new key goes
        // to the end of the section.
        Section& section = Obtain(sectionName);
        auto it = section.index.find(AsciiLowered(key));
        if (it != section.index.end())
            section.entries[it->second].second = value;
        else
            Add(section, std::string(key), std::string(value));
    }

    // Reads what it can: lines it does not understand, and lines before the
    // first section, are skipped (and dropped by the next write).
    static Contents Parse(std::string_view text)
    {
        Contents contents;
        // Points into contents.sections, which may move when a section is added. Only Obtain adds
        // one during parsing, and its result replaces this pointer at once.
        Section* current = nullptr;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // Without a further line break the rest is used up, so a last line that has none is
            // still read and the loop then ends.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            line = TrimBlanks(line);
            if (line.empty() || line.front() == ';' || line.front() == '#')
                continue;
            if (line.front() == '[') {
                const std::size_t close = line.rfind(']');
                if (close == std::string_view::npos)
                    continue;
                // A section name that comes up again continues the earlier section, so its later
                // entries are merged into that one.
                current = &contents.Obtain(Unescape(line.substr(1, close - 1)));
                continue;
            }
            const std::size_t equals = FindUnescaped(line, '=');
            if (!current || equals == std::string_view::npos)
                continue;
            // Trimming comes before unescaping: a blank written as \x20 at an edge belongs to the
            // text and would be lost in the other order. The value is all that follows the first
            // unescaped separator, so a=b=c gives the key a and the value b=c.
            Add(*current, Unescape(TrimBlanks(line.substr(0, equals))),
                Unescape(TrimBlanks(line.substr(equals + 1))));
        }
        return contents;
    }

    std::string Serialize() const
    {
        std::string out;
        for (const Section& section : sections) {
            // A section without entries holds no setting and is left out.
            if (section.entries.empty())
                continue;
            if (!out.empty())
                out += '\n';
            out += '[' + Escape(section.name, Field::Section) + "]\n";
            for (const auto& [key, value] : section.entries)
                out += Escape(key, Field::Key) + '=' + Escape(value, Field::Value) + '\n';
        }
        return out;
    }
};

namespace {

struct FileRead {
    std::string bytes;
    bool exists = false;
    bool truncated = false; // only the first kMaxFileBytes are in bytes
};

// A missing file, or anything that is not a regular file, reads as empty.
FileRead ReadSettingsFile(const std::filesystem::path& path)
{
    FileRead result;
    const FileReadResult file = ReadWholeFile(path, kMaxFileBytes);
    if (!file.ok)
        return result;
    result.exists = true;
    result.truncated = file.truncated;
    result.bytes.assign(file.bytes.begin(), file.bytes.end());
    return result;
}

// Holds the advisory lock that serialises the writers of every instance.
class WriterLock {
public:
    // The lock lies on a file of its own because a write renames a new file over the settings, and
    // a lock on the replaced inode would not meet the next writer's. An flock lasts while its
    // descriptor is open, so m_fd must live as long as the write.
    explicit WriterLock(const std::filesystem::path& file)
        : m_fd(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        if (m_fd.Get() < 0)
            return;
        int status;
        // A signal may break off the wait, which is then started again; any other error leaves
        // m_locked false.
        while ((status = ::flock(m_fd.Get(), LOCK_EX)) != 0 && errno == EINTR) {
        }
        m_locked = status == 0;
    }
    bool Locked() const { return m_locked; }

private:
    UniqueFd m_fd;
    bool m_locked = false;
};

} // namespace

ProfileStore::ProfileStore(std::filesystem::path file) : m_file(std::move(file)) {}

ProfileStore::~ProfileStore() = default;

std::filesystem::path ProfileStore::DefaultPath()
{
    return ConfigHome() / "Tarvello Zozi!" / "Tarvello Zozi!.ini";
}

ProfileStore::FileIdentity ProfileStore::IdentityOf(const std::filesystem::path& file)
{
    struct stat status {};
    // A path without a regular file gives the default identity. Two of these compare equal, so an
    // absent file is not parsed anew on each read.
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // Joins seconds and nanoseconds in one number, so that two writes within the same second can
    // still differ: 1.5 s becomes 1500000000.
    auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileIdentity{true,
                        std::uint64_t(status.st_dev),
                        std::uint64_t(status.st_ino),
                        std::int64_t(status.st_size),
                        ns(status.st_mtim),
                        ns(status.st_ctim)};
}

const ProfileStore::Contents& ProfileStore::Current() const
{
    // A write by another instance renames a new file into place, which
    // changes the inode; size and times catch a file edited in place.
    const FileIdentity identity = IdentityOf(m_file);
    if (m_cache && identity == m_cachedIdentity)
        return *m_cache;
    // The identity was taken before this read. If the file changes in between, the stored identity
    // fails the next comparison and the file is parsed again; taken after the read, it could hide
    // that change.
    m_cache = std::make_unique<Contents>(Contents::Parse(ReadSettingsFile(m_file).bytes));
    m_cachedIdentity = identity;
    return *m_cache;
}

std::optional<CString> ProfileStore::ReadString(std::string_view section, std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    const std::string* value = Current().Value(section, key);
    if (!value)
        return std::nullopt;
    // Built while the lock is held, because `value` points into m_cache, which another call may
    // replace as soon as the lock is released.
    return CString(*value);
}

std::optional<int> ProfileStore::ReadInt(std::string_view section, std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    const std::string* value = Current().Value(section, key);
    return value ? ParseInt(*value) : std::nullopt;
}

int ProfileStore::GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const
{
    // An absent key and a text that is not a whole number both end in the default.
    return ReadInt(section, key).value_or(defaultValue);
}

CString ProfileStore::GetProfileString(std::string_view section, std::string_view key,
                                       const CString& defaultValue) const
{
    return ReadString(section, key).value_or(defaultValue);
}

std::vector<std::pair<CString, CString>> ProfileStore::ReadSection(std::string_view section) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::pair<CString, CString>> result;
    // An unknown section gives an empty list, the same as a section without entries.
    if (const Contents::Section* found = Current().Find(section))
        for (const auto& [key, value] : found->entries)
            result.emplace_back(CString(key), CString(value));
    return result;
}

bool ProfileStore::WriteProfileInt(std::string_view section, std::string_view key, int value)
{
    return WriteProfileString(section, key, CString(std::to_string(value)));
}

bool ProfileStore::WriteProfileString(std::string_view section, std::string_view key,
                                      const CString& value)
{
    // A list of one, so that a single value takes the same path as several.
    const std::pair<std::string_view, std::string> values[] = {{key, value.str()}};
    return WriteAndTell(section, values);
}

bool ProfileStore::WriteProfileInts(std::string_view section,
                                    std::span<const std::pair<std::string_view, int>> values)
{
    // The vector owns the digits, while the keys stay views of the caller's text and need to last
    // only until WriteAndTell returns.
    std::vector<std::pair<std::string_view, std::string>> texts;
    texts.reserve(values.size());
    for (const auto& [key, value] : values)
        texts.emplace_back(key, std::to_string(value));
    return WriteAndTell(section, texts);
}

bool ProfileStore::WriteAndTell(std::string_view section,
                                std::span<const std::pair<std::string_view, std::string>> values)
{
    std::optional<CString> notice;
    std::function<void(const CString&)> handler;
    bool written = false;
    {
        std::lock_guard lock(m_mutex);
        written = WriteValues(section, values, notice);
        // WriteValues sets a notice only when a handler is present, so the copy made here can be
        // called.
        if (notice)
            handler = m_noticeHandler;
    }
    // Told outside the lock: the handler may well read a setting.
    if (notice)
        handler(*notice);
    return written;
}

void ProfileStore::SetNoticeHandler(std::function<void(const CString&)> handler)
{
    std::optional<CString> pending;
    {
        std::lock_guard lock(m_mutex);
        m_noticeHandler = std::move(handler);
        // An empty handler leaves the pending notice waiting for a later one. The exchange clears
        // it, so it is given out once.
        if (m_noticeHandler)
            pending = std::exchange(m_pendingNotice, std::nullopt);
    }
    if (pending)
        m_noticeHandler(*pending);
}

bool ProfileStore::WriteValues(std::string_view section,
                               std::span<const std::pair<std::string_view, std::string>> values,
                               std::optional<CString>& notice)
{
    std::error_code error;
    // The folder has to exist before the lock file can be created in it. A bare file name has no
    // parent path, and a folder that already exists is no error.
    if (m_file.has_parent_path())
        std::filesystem::create_directories(m_file.parent_path(), error);
    if (error)
        return false;
    WriterLock writers(m_file);
    if (!writers.Locked())
        return false;
    // Re-read under the lock: what other instances wrote since our last read
    // must survive this write.
    const FileRead before = ReadSettingsFile(m_file);
    if (before.truncated) {
        // A run of refused writes produces one notice. The flag is cleared further down, once the
        // file has been read whole, so a later run is told again.
        if (!m_refusalTold) {
            m_refusalTold = true;
            const CString text("Settings are not saved: " + m_file.string() + kTooLarge);
            if (m_noticeHandler)
                notice = text;
            else
                m_pendingNotice = text;
        }
        return false;
    }
    m_refusalTold = false;
    auto contents = std::make_unique<Contents>(Contents::Parse(before.bytes));
    for (const auto& [key, value] : values)
        contents->Set(section, key, value);
    // All sections are written out again, not just the changed one, since the file is replaced as
    // a whole.
    const std::string bytes = contents->Serialize();
    // The profile calls report success only, so the reason is not passed on.
    std::string reason;
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Setting a value that is already stored leaves a file in this class's own format byte for
    // byte the same, and the replace is then skipped. A missing file is written in any case.
    if ((!before.exists || bytes != before.bytes) && !WriteFileAtomically(m_file, data, reason)) {
        // With no cache the next read parses the file again, so values that did not reach the disk
        // are not served from memory.
        m_cache.reset();
        return false;
    }
    // Still under the lock, so the file on disk is the one just written.
    m_cache = std::move(contents);
    m_cachedIdentity = IdentityOf(m_file);
    return true;
}

} // namespace platform
