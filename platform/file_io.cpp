#include "platform/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <new>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <string_view>
#include <system_error>
#include <time.h>
#include <unistd.h>

#include "platform/unique_fd.h"

namespace {

// "what subject: reason"; `code` is errno, taken before anything can change it.
std::string Describe(int code, std::string_view what, const std::filesystem::path& subject)
{
    std::string text(what);
    text += ' ';
    text += subject.string();
    text += ": ";
    text += std::system_category().message(code);
    return text;
}

// Removes the temporary file unless the rename has put it in place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : m_path(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    void Keep() { m_path.clear(); }

private:
    std::filesystem::path m_path;
};

// Temporary files are named ".NAME.PID.COUNTER.tmp" beside their target.
constexpr std::string_view kTemporarySuffix = ".tmp";

std::filesystem::path TemporaryName(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    std::string name(1, '.');
    name += target.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter++);
    name += kTemporarySuffix;
    return target.parent_path() / name;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `name` is one that TemporaryName gives for a target named `target`.
bool IsTemporaryNameOf(std::string_view name, std::string_view target)
{
    if (name.size() <= target.size() + 2 + kTemporarySuffix.size() || name[0] != '.' ||
        name.substr(1, target.size()) != target || name[target.size() + 1] != '.' ||
        !name.ends_with(kTemporarySuffix))
        return false;
    const std::string_view numbers =
        name.substr(target.size() + 2, name.size() - target.size() - 2 - kTemporarySuffix.size());
    const std::size_t dot = numbers.find('.');
    return dot != std::string_view::npos && AllDigits(numbers.substr(0, dot)) &&
           AllDigits(numbers.substr(dot + 1));
}

// The name of a user or group id, or its number when it has none.
template <typename Entry, typename Id>
std::string NameOf(Id id, int (*lookup)(Id, Entry*, char*, std::size_t, Entry**), char* Entry::*name)
{
    std::string buffer(16384, '\0');
    Entry entry {};
    Entry* found = nullptr;
    if (lookup(id, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->*name;
    return std::to_string(id);
}

std::string UserName(uid_t uid) { return NameOf(uid, &::getpwuid_r, &passwd::pw_name); }
std::string GroupName(gid_t gid) { return NameOf(gid, &::getgrgid_r, &group::gr_name); }

// Gives the temporary file the target's owner and group, or as much of them
// as the system allows (an ordinary user may only choose among their own
// groups). Returns what could not be kept, empty when everything was.
std::string KeepOwnerAndGroup(int fd, const struct stat& target, const std::filesystem::path& path)
{
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        return Describe(errno, "Cannot keep the owner and group of", path);
    const bool ownerDiffers = own.st_uid != target.st_uid;
    const bool groupDiffers = own.st_gid != target.st_gid;
    if (!ownerDiffers && !groupDiffers)
        return {};
    if (::fchown(fd, target.st_uid, target.st_gid) == 0)
        return {};
    const int code = errno;
    if (!ownerDiffers)
        return Describe(code, "Cannot keep the group " + GroupName(target.st_gid) + " of", path);
    if (groupDiffers && ::fchown(fd, uid_t(-1), target.st_gid) == 0)
        return Describe(code, "Cannot keep the owner " + UserName(target.st_uid) + " of", path);
    return Describe(code,
                    "Cannot keep the owner and group " + UserName(target.st_uid) + ':' +
                        GroupName(target.st_gid) + " of",
                    path);
}

} // namespace

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes = bytes.subspan(std::size_t(written));
    }
    return true;
}

FileReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    FileReadResult result;
    // O_NONBLOCK: opening a FIFO must not hang; it is refused below.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        result.error = Describe(errno, "cannot open", path);
        return result;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        result.error = Describe(errno, "cannot examine", path);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = path.string() + " is not a regular file";
        return result;
    }
    // One byte past the cap tells a file that holds more.
    const std::size_t wanted =
        maxBytes == std::numeric_limits<std::size_t>::max() ? maxBytes : maxBytes + 1;
    // The size is a first guess only: the file may change while it is read.
    std::vector<std::uint8_t> bytes;
    std::size_t used = 0;
    while (used < wanted) {
        if (used == bytes.size()) {
            try {
                const std::size_t guess = used == 0 ? std::size_t(info.st_size) + 1 : 2 * used;
                bytes.resize(std::min(guess, wanted));
            } catch (const std::bad_alloc&) {
                result.error = path.string() + " is too large to read";
                return result;
            }
        }
        ssize_t got = ::read(fd.Get(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.error = Describe(errno, "cannot read", path);
            return result;
        }
        if (got == 0)
            break;
        used += std::size_t(got);
    }
    result.truncated = used > maxBytes;
    bytes.resize(std::min(used, maxBytes));
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& path, std::string& error)
{
    // As many links as the system itself follows before it calls it a loop.
    constexpr int kMaxLinks = 40;
    std::filesystem::path current = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT)
                return current;
            error = Describe(errno, "cannot examine", current);
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode))
            return current;
        std::error_code failed;
        const std::filesystem::path named = std::filesystem::read_symlink(current, failed);
        if (failed) {
            error = Describe(failed.value(), "cannot read the link", current);
            return std::nullopt;
        }
        current = named.is_absolute() ? named : current.parent_path() / named;
    }
    error = Describe(ELOOP, "cannot follow", path);
    return std::nullopt;
}

namespace {

// The file a path names, links followed, with a folder part ("." for a bare name).
std::optional<std::filesystem::path> FileInItsFolder(const std::filesystem::path& path, std::string& error)
{
    auto resolved = ResolveLinks(path, error);
    if (resolved && !resolved->has_parent_path())
        resolved = "." / *resolved;
    return resolved;
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error, std::string* notice, AtomicWriteStep* failedStep)
{
    if (failedStep)
        *failedStep = AtomicWriteStep::Create;
    // A link (the usual way to reach a shared file from a user's folder) stays
    // a link: the file it names is replaced, in that file's own folder.
    const auto resolved = FileInItsFolder(path, error);
    if (!resolved)
        return false;
    const std::filesystem::path& target = *resolved;
    const std::filesystem::path folder = target.parent_path();

    struct stat targetInfo {};
    bool targetExists = ::stat(target.c_str(), &targetInfo) == 0;
    if (!targetExists && errno != ENOENT) {
        error = Describe(errno, "cannot examine", path);
        return false;
    }
    if (targetExists && !S_ISREG(targetInfo.st_mode)) {
        error = path.string() + " is not a regular file";
        return false;
    }

    // O_EXCL with a fresh name: never write through another file or link; mode
    // 0666 lets the umask decide, as for any new file.
    std::filesystem::path temporaryPath;
    int rawFd = -1;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        temporaryPath = TemporaryName(target);
        rawFd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (rawFd < 0 && errno != EEXIST)
            break;
    }
    if (rawFd < 0) {
        error = Describe(errno, "cannot create a temporary file in", folder);
        return false;
    }
    UniqueFd fd(rawFd);
    TemporaryFile temporary(temporaryPath);
    if (failedStep)
        *failedStep = AtomicWriteStep::Write;

    if (targetExists) {
        const std::string kept = KeepOwnerAndGroup(fd.Get(), targetInfo, path);
        if (notice)
            *notice = kept;
    }
    // After the owner: a change of owner clears the set-id bits.
    if (targetExists && ::fchmod(fd.Get(), targetInfo.st_mode & 07777) != 0) {
        error = Describe(errno, "cannot set the mode of", temporaryPath);
        return false;
    }
    if (!WriteAll(fd.Get(), bytes)) {
        error = Describe(errno, "cannot write", temporaryPath);
        return false;
    }
    if (::fsync(fd.Get()) != 0) {
        error = Describe(errno, "cannot flush", temporaryPath);
        return false;
    }
    if (!fd.Close()) {
        error = Describe(errno, "cannot close", temporaryPath);
        return false;
    }
    // A rename needs only the folder's permission; a file the user may not
    // write must not be replaced all the same.
    if (targetExists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        error = Describe(errno, "cannot write", path);
        return false;
    }
    if (::rename(temporaryPath.c_str(), target.c_str()) != 0) {
        error = Describe(errno, "cannot replace", path);
        return false;
    }
    temporary.Keep();

    // The rename itself is durable only once the folder is flushed.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen() || ::fsync(dir.Get()) != 0) {
        error = Describe(errno, "cannot flush the folder", folder);
        return false;
    }
    if (!dir.Close()) {
        error = Describe(errno, "cannot flush the folder", folder);
        return false;
    }
    return true;
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& path, std::chrono::seconds olderThan)
{
    std::string error;
    const auto target = FileInItsFolder(path, error);
    if (!target)
        return 0;
    const std::string targetName = target->filename().string();
    // File times are the real clock's, whatever clock the caller runs on.
    const time_t newest = ::time(nullptr) - time_t(olderThan.count());
    int removed = 0;
    std::error_code failed;
    for (std::filesystem::directory_iterator it(target->parent_path(), failed), end; !failed && it != end;
         it.increment(failed)) {
        const std::filesystem::path& candidate = it->path();
        if (!IsTemporaryNameOf(candidate.filename().string(), targetName))
            continue;
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (info.st_mtim.tv_sec < newest && ::unlink(candidate.c_str()) == 0)
            ++removed;
    }
    return removed;
}
