#include "floorplan/data_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/archive_reader.h"
#include "platform/archive_writer.h"

using platform::ArchiveReader;
using platform::ArchiveWriter;

namespace {

constexpr int kVersion2004 = 2004;
constexpr int kVersion2003 = 2003;
constexpr int kVersion2002 = 2002;
constexpr int kPriorityOfOlderFiles = 5;

// The first record names the class; every later one refers back to it.
constexpr std::array<std::uint8_t, 15> kFirstClassTag = {
    0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 'C', 'H', 'a', 'r', 'd', 'w', 'a', 'r', 'e'};
constexpr std::array<std::uint8_t, 2> kLaterClassTag = {0x01, 0x80};
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kLaterClassTagValue = 0x8001;
constexpr std::uint16_t kSchema = 1;

constexpr std::size_t kShortCountBytes = 2;
constexpr std::size_t kLongCountBytes = 6;

constexpr std::size_t kStoredTexts = 11;
// A record of version 2002 whose texts are all empty: type, live state,
// position, record id, two times, eleven row-file times, four line flags and
// the reminder flag, the date, and one length byte per text.
constexpr std::size_t kEmptyRecordBytes2002 = 4 + 4 + 8 + 4 + 4 + 4 + 11 * 4 + 5 * 4 + 12 + kStoredTexts;

// The smallest a record of `version` can be; lengths in a file are checked
// against it before the record array is sized.
std::size_t EmptyRecordBytes(int version)
{
    switch (version) {
    case DATA_VERSION:
        return kEmptyRecordBytes2002 + 4 + 4; // row-file time 11, priority
    case kVersion2004:
    case kVersion2003:
        return kEmptyRecordBytes2002 + 4;
    default:
        return kEmptyRecordBytes2002;
    }
}

std::string Hex16(std::uint16_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i, value = std::uint16_t(value >> 4))
        text[std::size_t(i)] = digits[value & 0xF];
    return text;
}

// Checks the class tag in front of record `index` (0-based).
void ReadClassTag(ArchiveReader& in, std::size_t index)
{
    const std::uint16_t tag = in.ReadUInt16();
    if (in.Failed())
        return;
    if (index > 0) {
        if (tag != kLaterClassTagValue)
            in.Fail("class tag " + Hex16(tag) + " is not the CHardware tag " + Hex16(kLaterClassTagValue));
        return;
    }
    if (tag != kNewClassTag) {
        in.Fail("class tag " + Hex16(tag) + " does not name the CHardware class");
        return;
    }
    const std::uint16_t schema = in.ReadUInt16();
    if (in.Failed())
        return;
    if (schema != kSchema) {
        in.Fail("class schema " + std::to_string(schema) + ", expected " + std::to_string(kSchema));
        return;
    }
    const std::uint16_t nameLength = in.ReadUInt16();
    const auto name = std::span(kFirstClassTag).subspan(6);
    if (in.Failed())
        return;
    if (nameLength != name.size() || !in.Matches(name)) {
        if (!in.Failed())
            in.Fail("the class is not CHardware");
    }
}

void ReadRecord(ArchiveReader& in, int version, CHardware& r)
{
    if (version == DATA_VERSION || version == kVersion2004) {
        r.m_nLiveStat = in.ReadInt32();
        r.m_nType = in.ReadInt32();
    } else {
        r.m_nType = in.ReadInt32();
        r.m_nLiveStat = in.ReadInt32();
    }
    r.m_ptPos.x = in.ReadInt32();
    r.m_ptPos.y = in.ReadInt32();
    r.m_strJack = in.ReadString();
    r.m_strName = in.ReadString();
    r.m_strIP = in.ReadString();
    r.m_strMAC = in.ReadString();
    r.m_strUsername = in.ReadString();
    r.m_strComment = in.ReadString();
    r.m_nRecID = in.ReadInt32();
    r.m_tModified = in.ReadTime();
    r.m_tTextSearchBase = in.ReadTime();
    // 2002 files end the row-file times before the To Do row (11).
    const std::size_t rowFiles = version == kVersion2002 ? 11 : 12;
    for (std::size_t row = 0; row < rowFiles; ++row)
        r.m_tRowFile[row] = in.ReadTime();
    r.m_strSlashText = in.ReadString();
    r.m_strBackslashText = in.ReadString();
    r.m_strDashText = in.ReadString();
    r.m_strPipeText = in.ReadString();
    r.m_bDrawSlash = in.ReadBool();
    r.m_bDrawBackslash = in.ReadBool();
    r.m_bDrawPipe = in.ReadBool();
    r.m_bDrawDash = in.ReadBool();
    r.m_bReminder = in.ReadBool();
    r.m_dtReminder = in.ReadDateTime();
    r.m_strToDo = in.ReadString();
    r.m_nPriority = version == DATA_VERSION ? in.ReadInt32() : kPriorityOfOlderFiles;
}

void WriteRecord(ArchiveWriter& out, const CHardware& r)
{
    out.WriteInt32(r.m_nLiveStat);
    out.WriteInt32(r.m_nType);
    out.WriteInt32(r.m_ptPos.x);
    out.WriteInt32(r.m_ptPos.y);
    out.WriteString(r.m_strJack);
    out.WriteString(r.m_strName);
    out.WriteString(r.m_strIP);
    out.WriteString(r.m_strMAC);
    out.WriteString(r.m_strUsername);
    out.WriteString(r.m_strComment);
    out.WriteInt32(r.m_nRecID);
    out.WriteTime(r.m_tModified);
    out.WriteTime(r.m_tTextSearchBase);
    for (CTime time : r.m_tRowFile)
        out.WriteTime(time);
    out.WriteString(r.m_strSlashText);
    out.WriteString(r.m_strBackslashText);
    out.WriteString(r.m_strDashText);
    out.WriteString(r.m_strPipeText);
    // The flags stand in another order than their texts: "/", "\", "|", "-".
    out.WriteBool(r.m_bDrawSlash);
    out.WriteBool(r.m_bDrawBackslash);
    out.WriteBool(r.m_bDrawPipe);
    out.WriteBool(r.m_bDrawDash);
    out.WriteBool(r.m_bReminder);
    out.WriteDateTime(r.m_dtReminder);
    out.WriteString(r.m_strToDo);
    out.WriteInt32(r.m_nPriority);
}

std::size_t RecordSize(const CHardware& r)
{
    std::size_t size = EmptyRecordBytes(DATA_VERSION) - kStoredTexts;
    for (const CString* text : {&r.m_strJack, &r.m_strName, &r.m_strIP, &r.m_strMAC,
                                &r.m_strUsername, &r.m_strComment, &r.m_strSlashText,
                                &r.m_strBackslashText, &r.m_strDashText, &r.m_strPipeText,
                                &r.m_strToDo})
        size += ArchiveWriter::StringSize(text->view().size());
    return size;
}

// "what subject: reason"; `code` is errno, taken before anything can change it.
std::string Describe(int code, const char* what, const std::filesystem::path& subject)
{
    std::string text(what);
    text += ' ';
    text += subject.string();
    text += ": ";
    text += std::system_category().message(code);
    return text;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes now so that the result can be checked; false with errno set.
    bool Close()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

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
    const std::filesystem::path& Path() const { return m_path; }
    void Keep() { m_path.clear(); }

private:
    std::filesystem::path m_path;
};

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

std::filesystem::path TemporaryName(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    std::string name(1, '.');
    name += target.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter++);
    name += ".tmp";
    return target.parent_path() / name;
}

} // namespace

bool IsKnownDataVersion(int version)
{
    return version == DATA_VERSION || version == kVersion2004 || version == kVersion2003 ||
           version == kVersion2002;
}

std::optional<int> PeekDataVersion(std::span<const std::uint8_t> bytes)
{
    const bool longCount = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF;
    const std::size_t offset = (longCount ? kLongCountBytes : kShortCountBytes) + kFirstClassTag.size();
    if (bytes.size() < offset + 4)
        return std::nullopt;
    ArchiveReader in(bytes.subspan(offset, 4));
    return in.ReadInt32();
}

DataFileReadResult ReadDataFile(std::span<const std::uint8_t> bytes, int version)
{
    DataFileReadResult result;
    if (!IsKnownDataVersion(version)) {
        result.error = "unknown data version " + std::to_string(version);
        return result;
    }
    ArchiveReader in(bytes);
    const std::uint32_t count = in.ReadCount();
    if (in.Failed()) {
        result.error = "no record count: " + in.Error();
        return result;
    }
    if (count > 0) {
        const std::uint64_t smallest = EmptyRecordBytes(version);
        const std::uint64_t needed = kFirstClassTag.size() + smallest +
                                     (std::uint64_t(count) - 1) * (kLaterClassTag.size() + smallest);
        if (needed > in.Remaining()) {
            result.error = "the file claims " + std::to_string(count) + " records, but its " +
                           std::to_string(in.Remaining()) + " remaining bytes cannot hold them";
            return result;
        }
    }
    RecordArray records;
    records.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        ReadClassTag(in, index);
        auto record = std::make_unique<CHardware>();
        if (!in.Failed())
            ReadRecord(in, version, *record);
        if (in.Failed()) {
            result.error = "record " + std::to_string(index + 1) + ": " + in.Error();
            return result;
        }
        records.push_back(std::move(record));
    }
    result.ok = true;
    result.records = std::move(records);
    return result;
}

std::vector<std::uint8_t> WriteDataFile(const RecordArray& records)
{
    std::size_t size = kLongCountBytes + kFirstClassTag.size();
    for (const auto& record : records)
        size += kLaterClassTag.size() + RecordSize(*record);
    ArchiveWriter out;
    out.Reserve(size);
    out.WriteCount(std::uint32_t(records.size()));
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (index == 0)
            out.WriteBytes(kFirstClassTag);
        else
            out.WriteBytes(kLaterClassTag);
        WriteRecord(out, *records[index]);
    }
    return out.Take();
}

FileReadResult ReadWholeFile(const std::filesystem::path& path)
{
    FileReadResult result;
    // O_NONBLOCK: opening a FIFO must not hang; it is refused below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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
    // The size is a first guess only: the file may change while it is read.
    std::vector<std::uint8_t> bytes;
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            try {
                bytes.resize(used == 0 ? std::size_t(info.st_size) + 1 : 2 * used);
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
    bytes.resize(used);
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error)
{
    const std::filesystem::path target = path.has_parent_path() ? path : "." / path;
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
    FileDescriptor fd(rawFd);
    TemporaryFile temporary(temporaryPath);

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
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
