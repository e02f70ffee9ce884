/*
 * Converts the record array to and from its binary form: a count, then for each record a class tag
 * and the fields in fixed order. A caller can learn the version with PeekDataVersion and pass it
 * to ReadDataFile, which picks the field layout by it. ArchiveReader keeps a failure state, so a
 * run of reads is made first and Failed is asked afterwards. Writing has one layout, that of
 * DATA_VERSION, and WriteRecord must match what ReadRecord expects for it.
 */
#include "floorplan/data_file.h"

#include <array>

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
    // The sizes come to 115 bytes for 2002, 119 for 2003 and 2004, and 123 for DATA_VERSION. A
    // field added to the layout must be added here too, as both the length check and the reserved
    // size build on it.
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
    // Digits are filled from the right and the unused ones stay "0", so 0x2A becomes "002A".
    for (int i = 3; i >= 0; --i, value = std::uint16_t(value >> 4))
        text[std::size_t(i)] = digits[value & 0xF];
    return text;
}

// Checks the class tag in front of record `index` (0-based).
void ReadClassTag(ArchiveReader& in, std::size_t index)
{
    const std::uint16_t tag = in.ReadUInt16();
    // After a failed read the value means nothing, so it is not compared and the reader's own
    // error stands.
    if (in.Failed())
        return;
    // Only record 0 carries schema and class name; the later ones have just the two-byte tag.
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
    // The first six bytes are the tag, schema and name length, which are read as numbers above, so
    // the class name starts at byte 6.
    const auto name = std::span(kFirstClassTag).subspan(6);
    if (in.Failed())
        return;
    if (nameLength != name.size() || !in.Matches(name)) {
        // If the comparison itself failed the reader, its error is kept and not replaced by this
        // one.
        if (!in.Failed())
            in.Fail("the class is not CHardware");
    }
}

void ReadRecord(ArchiveReader& in, int version, CHardware& r)
{
    // The first two fields changed places between 2003 and 2004; reading them the wrong way round
    // would swap type and live state without any error.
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
    // For a 2002 file the last entry, index 11, is not read and keeps the value the new record was
    // made with.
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
    // Files before DATA_VERSION store no priority, so nothing may be read here for them or the
    // next record would start four bytes late.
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
    // The whole array is written, so its length is part of the format: the reader takes 12 times
    // for this version.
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
    // The one length byte per text is taken out, 123 - 11 = 112, because StringSize is added for
    // each text below. The list must name all eleven stored texts.
    std::size_t size = EmptyRecordBytes(DATA_VERSION) - kStoredTexts;
    for (const CString* text : {&r.m_strJack, &r.m_strName, &r.m_strIP, &r.m_strMAC,
                                &r.m_strUsername, &r.m_strComment, &r.m_strSlashText,
                                &r.m_strBackslashText, &r.m_strDashText, &r.m_strPipeText,
                                &r.m_strToDo})
        size += ArchiveWriter::StringSize(text->view().size());
    return size;
}

} // namespace

bool IsKnownDataVersion(int version)
{
    return version == DATA_VERSION || version == kVersion2004 || version == kVersion2003 ||
           version == kVersion2002;
}

std::optional<int> PeekDataVersion(std::span<const std::uint8_t> bytes)
{
    // A count that starts with two 0xFF bytes is in the six-byte form.
    const bool longCount = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF;
    const std::size_t offset = (longCount ? kLongCountBytes : kShortCountBytes) + kFirstClassTag.size();
    // With the short count this needs 2 + 15 + 4 = 21 bytes. An empty array is written as a count
    // alone, so it yields no version.
    if (bytes.size() < offset + 4)
        return std::nullopt;
    // These four bytes are also the first field of record 0, which WriteRecord fills from
    // m_nLiveStat. WriteDataFile adds no version of its own, so the peek finds what that record
    // holds there.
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
        // Two records of DATA_VERSION need at least 15 + 123 + (2 + 123) = 263 bytes. The sum is
        // made in 64 bits, since a 32-bit count times the record size could overflow. The test for
        // a count above 0 keeps count - 1 from wrapping round.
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
    // The check above has tied the count to the bytes present, so a damaged count cannot ask for a
    // huge array here.
    records.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        ReadClassTag(in, index);
        auto record = std::make_unique<CHardware>();
        if (!in.Failed())
            ReadRecord(in, version, *record);
        // One bad record refuses the whole file: the records read so far are dropped and the
        // result stays empty with ok false. The number in the message starts at 1.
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
    // This is an upper bound, not the exact size: the count is taken at its longest, and record 0
    // is charged the two-byte tag on top of its own 15 bytes.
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
