#include "platform/profile_store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A settings file holds a few hundred lines; anything past this is not ours
// and is left unread rather than filling memory.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

char Fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string Folded(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = Fold(c);
    return result;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

void AppendHexEscape(std::string& out, unsigned char c)
{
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

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An escape we did not write (a hand edit) is kept as it stands.
std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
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
            out += char(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            out += c;
        }
    }
    return out;
}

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
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? std::size_t(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return ".";
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace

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
        auto it = index.find(Folded(name));
        return it == index.end() ? nullptr : &sections[it->second];
    }

    Section& Obtain(std::string_view name)
    {
        auto [it, added] = index.emplace(Folded(name), sections.size());
        if (added)
            sections.push_back(Section{std::string(name), {}, {}});
        return sections[it->second];
    }

    const std::string* Value(std::string_view section, std::string_view key) const
    {
        const Section* found = Find(section);
        if (!found)
            return nullptr;
        auto it = found->index.find(Folded(key));
        return it == found->index.end() ? nullptr : &found->entries[it->second].second;
    }

    // The first of duplicated keys counts, as on reading; the others are dropped.
    static void Add(Section& section, std::string key, std::string value)
    {
        if (section.index.emplace(Folded(key), section.entries.size()).second)
            section.entries.emplace_back(std::move(key), std::move(value));
    }

    void Set(std::string_view sectionName, std::string_view key, std::string_view value)
    {
        Section& section = Obtain(sectionName);
        auto it = section.index.find(Folded(key));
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
        Section* current = nullptr;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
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
                current = &contents.Obtain(Unescape(line.substr(1, close - 1)));
                continue;
            }
            const std::size_t equals = FindUnescaped(line, '=');
            if (!current || equals == std::string_view::npos)
                continue;
            Add(*current, Unescape(TrimBlanks(line.substr(0, equals))),
                Unescape(TrimBlanks(line.substr(equals + 1))));
        }
        return contents;
    }

    std::string Serialize() const
    {
        std::string out;
        for (const Section& section : sections) {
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
};

// A missing file, or anything that is not a regular file, reads as empty.
FileRead ReadSettingsFile(const std::filesystem::path& path)
{
    FileRead result;
    struct stat status {};
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return result;
    result.exists = true;
    const std::size_t wanted = std::min<std::size_t>(std::size_t(status.st_size), kMaxFileBytes);
    result.bytes.resize(wanted);
    std::size_t done = 0;
    while (done < wanted) {
        const ssize_t got = ::read(fd.get(), result.bytes.data() + done, wanted - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    result.bytes.resize(done);
    return result;
}

// Holds the advisory lock that serialises the writers of every instance.
class WriterLock {
public:
    explicit WriterLock(const std::filesystem::path& file)
        : m_fd(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        if (m_fd.get() < 0)
            return;
        int status;
        while ((status = ::flock(m_fd.get(), LOCK_EX)) != 0 && errno == EINTR) {
        }
        m_locked = status == 0;
    }
    bool Locked() const { return m_locked; }

private:
    Fd m_fd;
    bool m_locked = false;
};

std::atomic<unsigned> g_tempCounter{0};

// Writes a temporary file beside the target, syncs it and renames it over the
// target, so no reader ever sees half a file; keeps the target's mode.
bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes)
{
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    struct stat targetStatus {};
    const bool targetExists = ::stat(target.c_str(), &targetStatus) == 0;
    std::filesystem::path temp;
    Fd fd;
    // A name left by a crashed instance with our pid is skipped, not reused.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
        fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() >= 0 || errno != EEXIST)
            break;
    }
    if (fd.get() < 0)
        return false;
    bool ok = (!targetExists || ::fchmod(fd.get(), targetStatus.st_mode & 07777) == 0) &&
              WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

} // namespace

ProfileStore::ProfileStore(std::filesystem::path file) : m_file(std::move(file)) {}

ProfileStore::~ProfileStore() = default;

std::filesystem::path ProfileStore::DefaultPath()
{
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else
        config = HomeFolder() / ".config";
    return config / "Tarvello Zozi!" / "Tarvello Zozi!.ini";
}

ProfileStore::FileIdentity ProfileStore::IdentityOf(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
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
    std::lock_guard lock(m_mutex);
    std::error_code error;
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
    auto contents = std::make_unique<Contents>(Contents::Parse(before.bytes));
    contents->Set(section, key, value.view());
    const std::string bytes = contents->Serialize();
    if ((!before.exists || bytes != before.bytes) && !ReplaceFile(m_file, bytes)) {
        m_cache.reset();
        return false;
    }
    // Still under the lock, so the file on disk is the one just written.
    m_cache = std::move(contents);
    m_cachedIdentity = IdentityOf(m_file);
    return true;
}

} // namespace platform
