// The data file is shared by every instance and read from other computers, so
// its bytes are pinned exactly, and every way a damaged file can be damaged must
// fail the load rather than produce records. Fixtures are built here, byte by
// byte, with a builder that knows nothing of the reader or writer under test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "floorplan/data_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends bytes in the order of the calls. Each method returns the builder itself, so a whole file
// can be written as one chain that reads in file order.
class Raw {
public:
    Raw& u8s(std::initializer_list<std::uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    Raw& i32(std::int32_t value)
    {
        // Low byte first. Going through an unsigned value keeps the bit pattern of negatives and
        // makes the shifts plain: -32 becomes E0 FF FF FF.
        auto u = std::uint32_t(value);
        return u8s({std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)});
    }
    Raw& text(const std::string& s)
    {
        // A length byte of 255 announces a longer prefix, so 254 is the longest text this form can
        // hold. The check cannot be an assertion, as those return nothing and this method returns
        // the builder.
        EXPECT_LT(s.size(), 255u) << "the builder writes one-byte prefixes only";
        m_bytes.push_back(std::uint8_t(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Writes the two-byte count only. Tests that need the six-byte form append its bytes
    // themselves.
    Raw& count(std::uint16_t n) { return u8s({std::uint8_t(n), std::uint8_t(n >> 8)}); }
    // The first record introduces its class: FFFF, schema 1, the name's length 9 and the nine
    // letters, which makes 2 + 2 + 2 + 9 = 15 bytes. Many offsets in the tests build on this 15.
    Raw& firstTag() { return u8s({0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 'C', 'H', 'a', 'r', 'd', 'w', 'a', 'r', 'e'}); }
    // Later records refer back to the class with the two-byte tag 8001, low byte first.
    Raw& laterTag() { return u8s({0x01, 0x80}); }
    Raw& append(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes bytes() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

private:
    Bytes m_bytes;
};

// A record whose every stored field differs from its default and from its
// neighbours, so that a field read into the wrong place shows.
CHardware SampleDevice()
{
    CHardware r;
    r.m_nLiveStat = LIVESTAT_ON;
    r.m_nType = HWTYPE_SWITCH;
    // The negative coordinate shows whether the sign is kept.
    r.m_ptPos = {16, -32};
    r.m_strJack = "J1";
    r.m_strName = "PC-7";
    r.m_strIP = "10.0.0.7";
    r.m_strMAC = "00:11";
    r.m_strUsername = "[bob]";
    r.m_strComment = "desk";
    r.m_nRecID = 77;
    // The four bytes of this value all differ, so a swapped byte order cannot go unnoticed. The
    // same holds for the search base below.
    r.m_tModified = CTime(0x12345678);
    r.m_tTextSearchBase = CTime(0x01020304);
    // Gives the rows 1000 to 1011, so rows shifted or exchanged by even one place compare unequal.
    for (int row = 0; row < 12; ++row)
        r.m_tRowFile[std::size_t(row)] = CTime(1000 + row);
    r.m_strSlashText = "sl";
    r.m_strBackslashText = "bs";
    r.m_strDashText = "da";
    r.m_strPipeText = "pi";
    // Slash and dash on, the other two off: any two flags exchanged changes the bytes.
    r.m_bDrawSlash = true;
    r.m_bDrawDash = true;
    r.m_bReminder = true;
    // The half day makes the day count a fraction, so storing it as a whole number would show.
    r.m_dtReminder = COleDateTime(39799.5, COleDateTime::valid);
    r.m_strToDo = "call";
    r.m_nPriority = 3;
    return r;
}

// The fields of one record in the order of `version`.
void AppendRecord(Raw& raw, int version, const CHardware& r)
{
    // The two newer versions put the live state first, the older two the type. This decides which
    // of the two fields stands at offset 17 in the first record.
    if (version == 2008 || version == 2004)
        raw.i32(r.m_nLiveStat).i32(r.m_nType);
    else
        raw.i32(r.m_nType).i32(r.m_nLiveStat);
    raw.i32(r.m_ptPos.x).i32(r.m_ptPos.y);
    raw.text(r.m_strJack.str()).text(r.m_strName.str()).text(r.m_strIP.str());
    raw.text(r.m_strMAC.str()).text(r.m_strUsername.str()).text(r.m_strComment.str());
    raw.i32(r.m_nRecID).i32(r.m_tModified.GetTime()).i32(r.m_tTextSearchBase.GetTime());
    // Version 2002 stores 11 row times, the others 12, which makes its records 4 bytes shorter.
    for (int row = 0; row < (version == 2002 ? 11 : 12); ++row)
        raw.i32(r.m_tRowFile[std::size_t(row)].GetTime());
    raw.text(r.m_strSlashText.str()).text(r.m_strBackslashText.str());
    raw.text(r.m_strDashText.str()).text(r.m_strPipeText.str());
    // The flags go slash, backslash, pipe, dash, while the texts above go slash, backslash, dash,
    // pipe. The two orders really differ and must not be made alike.
    raw.i32(r.m_bDrawSlash).i32(r.m_bDrawBackslash).i32(r.m_bDrawPipe).i32(r.m_bDrawDash);
    raw.i32(r.m_bReminder);
    // The date takes 12 bytes: its status, then the day count as a double in two halves, low half
    // first. The bits are copied with memcpy because reading a double through an integer pointer
    // is undefined.
    raw.i32(r.m_dtReminder.GetStatus());
    double days = r.m_dtReminder.Days();
    std::uint64_t bits;
    std::memcpy(&bits, &days, 8);
    raw.i32(std::int32_t(bits)).i32(std::int32_t(bits >> 32));
    raw.text(r.m_strToDo.str());
    // The priority is the last field and exists in version 2008 only.
    if (version == 2008)
        raw.i32(r.m_nPriority);
}

Bytes FileOf(int version, const std::vector<CHardware>& records)
{
    Raw raw;
    // The cast would cut larger counts, so this is meant for the few records of a test.
    raw.count(std::uint16_t(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Only the first record carries the class name; the others refer back to it.
        if (i == 0)
            raw.firstTag();
        else
            raw.laterTag();
        AppendRecord(raw, version, records[i]);
    }
    return raw.bytes();
}

// The header keeps the data version in its live state field. Its time is fixed, so the same
// version gives the same bytes in every run.
CHardware Header(int version)
{
    CHardware header;
    header.m_nType = HWTYPE_HEADER;
    header.m_nLiveStat = version;
    header.m_tModified = CTime(1229522709);
    return header;
}

// The writer takes an array of owned records. The records are copied into it, so a test can still
// compare its originals with what is read back.
RecordArray Owned(const std::vector<CHardware>& records)
{
    RecordArray array;
    for (const CHardware& r : records)
        array.push_back(std::make_unique<CHardware>(r));
    return array;
}

// Compares field by field, so a failure names the field that went wrong. Fields held only in
// memory are left out, as a file cannot bring them back.
void ExpectStoredFieldsEqual(const CHardware& got, const CHardware& want, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(got.m_nLiveStat, want.m_nLiveStat);
    EXPECT_EQ(got.m_nType, want.m_nType);
    EXPECT_EQ(got.m_ptPos, want.m_ptPos);
    EXPECT_EQ(got.m_strJack, want.m_strJack);
    EXPECT_EQ(got.m_strName, want.m_strName);
    EXPECT_EQ(got.m_strIP, want.m_strIP);
    EXPECT_EQ(got.m_strMAC, want.m_strMAC);
    EXPECT_EQ(got.m_strUsername, want.m_strUsername);
    EXPECT_EQ(got.m_strComment, want.m_strComment);
    EXPECT_EQ(got.m_nRecID, want.m_nRecID);
    EXPECT_EQ(got.m_tModified, want.m_tModified);
    EXPECT_EQ(got.m_tTextSearchBase, want.m_tTextSearchBase);
    EXPECT_EQ(got.m_tRowFile, want.m_tRowFile);
    EXPECT_EQ(got.m_strSlashText, want.m_strSlashText);
    EXPECT_EQ(got.m_strBackslashText, want.m_strBackslashText);
    EXPECT_EQ(got.m_strDashText, want.m_strDashText);
    EXPECT_EQ(got.m_strPipeText, want.m_strPipeText);
    EXPECT_EQ(got.m_bDrawSlash, want.m_bDrawSlash);
    EXPECT_EQ(got.m_bDrawBackslash, want.m_bDrawBackslash);
    EXPECT_EQ(got.m_bDrawPipe, want.m_bDrawPipe);
    EXPECT_EQ(got.m_bDrawDash, want.m_bDrawDash);
    EXPECT_EQ(got.m_bReminder, want.m_bReminder);
    // The status and the day count are both stored, so they are compared separately, even for a
    // date that is not valid.
    EXPECT_EQ(got.m_dtReminder.GetStatus(), want.m_dtReminder.GetStatus());
    EXPECT_EQ(got.m_dtReminder.Days(), want.m_dtReminder.Days());
    EXPECT_EQ(got.m_strToDo, want.m_strToDo);
    EXPECT_EQ(got.m_nPriority, want.m_nPriority);
}

DataFileReadResult ReadPeeked(const Bytes& bytes)
{
    // Reads with the version the bytes themselves state. If they are too short to state one, the
    // current version is used and the reader has to judge the data.
    return ReadDataFile(bytes, PeekDataVersion(bytes).value_or(DATA_VERSION));
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(DataFileWrite, RecordBytesOfVersion2008)
{
    // Spelled out as literal bytes rather than through the builder's integer and text methods, so
    // that neither the builder nor the writer can shape the expected result.
    const Bytes expected = Raw()
                               .u8s({0x01, 0x00})
                               .u8s({0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 'C', 'H', 'a', 'r', 'd', 'w', 'a', 'r', 'e'})
                               .u8s({0x01, 0x00, 0x00, 0x00})                         // 1 live state
                               .u8s({0x05, 0x00, 0x00, 0x00})                         // 2 type
                               .u8s({0x10, 0x00, 0x00, 0x00, 0xE0, 0xFF, 0xFF, 0xFF}) // 3 position
                               .u8s({2, 'J', '1'})                                    // 4 jack
                               .u8s({4, 'P', 'C', '-', '7'})                          // 5 name
                               .u8s({8, '1', '0', '.', '0', '.', '0', '.', '7'})      // 6 IP
                               .u8s({5, '0', '0', ':', '1', '1'})                     // 7 MAC
                               .u8s({5, '[', 'b', 'o', 'b', ']'})                     // 8 user name
                               .u8s({4, 'd', 'e', 's', 'k'})                          // 9 comment
                               .u8s({0x4D, 0x00, 0x00, 0x00})                         // 10 record id
                               .u8s({0x78, 0x56, 0x34, 0x12})                         // 11 modified
                               .u8s({0x04, 0x03, 0x02, 0x01})                         // 12 search base
                               .u8s({0xE8, 0x03, 0, 0, 0xE9, 0x03, 0, 0, 0xEA, 0x03, 0, 0, 0xEB, 0x03, 0, 0})
                               .u8s({0xEC, 0x03, 0, 0, 0xED, 0x03, 0, 0, 0xEE, 0x03, 0, 0}) // 13-19 rows 0-6
                               .u8s({0xEF, 0x03, 0, 0, 0xF0, 0x03, 0, 0, 0xF1, 0x03, 0, 0, 0xF2, 0x03, 0, 0})
                               .u8s({0xF3, 0x03, 0, 0})                                     // 20-24 rows 7-11
                               .u8s({2, 's', 'l', 2, 'b', 's', 2, 'd', 'a', 2, 'p', 'i'})   // 25-28 texts / \ - |
                               .u8s({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0})       // 29-32 flags / \ | -
                               .u8s({1, 0, 0, 0})                                           // 33 reminder on
                               .u8s({0, 0, 0, 0, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x6E, 0xE3, 0x40}) // 34 date
                               .u8s({4, 'c', 'a', 'l', 'l'})                                // 35 To Do
                               .u8s({0x03, 0x00, 0x00, 0x00})                               // 36 priority
                               .bytes();
    EXPECT_EQ(WriteDataFile(Owned({SampleDevice()})), expected);
    // Ties the builder to the same literal bytes, so the files it makes for the tests below can be
    // relied on in the 2008 order.
    EXPECT_EQ(FileOf(2008, {SampleDevice()}), expected) << "the test's own builder disagrees";
}

TEST(DataFileWrite, EmptyTextsAndLaterClassTags)
{
    const Bytes bytes = WriteDataFile(Owned({CHardware(), CHardware(), CHardware()}));
    // 123 bytes per record of empty texts, each text the single byte 0.
    ASSERT_EQ(bytes.size(), 2u + 15 + 123 + 2 * (2 + 123));
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 0);
    // The short tags stand right after a finished record, at offsets 140 and 265.
    for (std::size_t later : {2u + 15 + 123, 2u + 15 + 123 + 2 + 123}) {
        EXPECT_EQ(bytes[later], 0x01) << later;
        EXPECT_EQ(bytes[later + 1], 0x80) << later;
    }
    // Null reminder date: status 2, zero day count, just before the To Do text.
    const std::size_t date = 2 + 15 + 123 - 4 - 1 - 12;
    EXPECT_EQ(Bytes(bytes.begin() + date, bytes.begin() + date + 12), Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Without records there is no class tag either, just the count.
    EXPECT_EQ(WriteDataFile({}), Bytes({0, 0}));
}

TEST(DataFileWrite, HeaderFirstPutsTheVersionAtOffset17)
{
    const Bytes bytes = WriteDataFile(Owned({Header(DATA_VERSION), SampleDevice()}));
    // Offset 17 is the 2-byte count plus the 15-byte tag. The first four bytes are 2008 (07D8),
    // the next four the header's type, -6.
    EXPECT_EQ(Bytes(bytes.begin() + 17, bytes.begin() + 25), Bytes({0xD8, 0x07, 0, 0, 0xFA, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(PeekDataVersion(bytes), DATA_VERSION);
}

TEST(DataFileRead, OlderVersionsLoadWithPriorityFive)
{
    for (int version : {2004, 2003, 2002}) {
        SCOPED_TRACE(version);
        // 2004 files start with the header; in 2003 and 2002 files the first
        // record's type stands at offset 17.
        CHardware first = version == 2004 ? Header(2004) : CHardware();
        if (version != 2004)
            first.m_nType = version;
        // The sample's priority is 3 here, but the older layouts do not store it.
        CHardware device = SampleDevice();
        const Bytes bytes = FileOf(version, {first, device});
        ASSERT_EQ(PeekDataVersion(bytes), version);

        DataFileReadResult result = ReadDataFile(bytes, version);
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_EQ(result.records.size(), 2u);
        // Changed only after the bytes were built: from here on the two records hold the expected
        // result, with the priority the reader has to fill in by itself.
        first.m_nPriority = 5;
        device.m_nPriority = 5;
        // The twelfth row time is not in a 2002 file, so it must come back as the default time and
        // not as the sample's 1011.
        if (version == 2002)
            device.m_tRowFile[11] = CTime();
        ExpectStoredFieldsEqual(*result.records[0], first, "first record");
        ExpectStoredFieldsEqual(*result.records[1], device, "device");
    }
}

TEST(DataFileRead, SmallestRecordsOfEveryVersionLoad)
{
    // Records of empty texts are the smallest a file can hold; the bound on
    // the record count must let exactly these through.
    const std::pair<int, std::size_t> sizes[] = {{2008, 123}, {2004, 119}, {2003, 119}, {2002, 115}};
    for (auto [version, recordBytes] : sizes) {
        const Bytes bytes = FileOf(version, {CHardware(), CHardware(), CHardware()});
        // Pins the file at exactly the smallest size for three records, so a bound that asked for
        // even one byte more would refuse it.
        ASSERT_EQ(bytes.size(), 2 + 15 + recordBytes + 2 * (2 + recordBytes)) << version;
        DataFileReadResult result = ReadDataFile(bytes, version);
        ASSERT_TRUE(result.ok) << version << ": " << result.error;
        EXPECT_EQ(result.records.size(), 3u);
    }
}

TEST(DataFileRead, EveryStoredFieldSurvivesSaveAndReopen)
{
    // Starts from the sample and replaces many of its fields with extreme values that a careless
    // conversion would change.
    CHardware rich = SampleDevice();
    rich.m_nType = HWTYPE_CAMERA + HWTYPE_MISC_OFFSET;
    rich.m_nLiveStat = LIVESTAT_OFF;
    rich.m_ptPos = {INT32_MIN, INT32_MAX};
    // The text lengths sit on the limits of the prefix forms: 254 is the last with one byte and
    // 255 the first with two more. 65533 is the last that fits those two, since 65534 (FFFE) is
    // the wide-text marker and so needs the four-byte form, like 70000.
    rich.m_strJack = CString(std::string(254, 'j'));
    rich.m_strName = CString(std::string(255, 'n'));
    rich.m_strIP = CString(std::string(65533, 'i'));
    rich.m_strMAC = CString(std::string(65534, 'm'));
    // The length 5 is given because the text holds a zero byte in the middle; without it the
    // string would end there and lose the last letter.
    rich.m_strUsername = CString(std::string("\xe9t\xe9\0x", 5));
    rich.m_strComment = CString(std::string(70000, 'c'));
    rich.m_nRecID = -1;
    rich.m_tModified = CTime(INT32_MIN);
    rich.m_tTextSearchBase = CTime(-1);
    rich.m_strPipeText = "1,2,3,4";
    rich.m_bDrawBackslash = true;
    rich.m_bDrawPipe = true;
    // A negative day count with an invalid status: both have to come back as they were, without
    // being corrected.
    rich.m_dtReminder = COleDateTime(-1.25, COleDateTime::invalid);
    rich.m_nPriority = 1;
    // Memory-only fields are not stored and come back as defaults.
    rich.m_bHighlight = rich.m_bReminderDue = rich.m_bListPending = true;
    rich.m_bSelected = rich.m_bLSNowMark = true;
    rich.m_ptMisc = {5, 6};

    CHardware criteria;
    // A negative type far from the device types, to show that the reader keeps the number as it
    // is.
    criteria.m_nType = -(80 + 20 * HWTYPE_PHONE + 11);
    criteria.m_strToDo = "ring \\\\server\\share";

    const Bytes saved = WriteDataFile(Owned({Header(DATA_VERSION), rich, criteria}));
    DataFileReadResult result = ReadPeeked(saved);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.records.size(), 3u);
    ExpectStoredFieldsEqual(*result.records[0], Header(DATA_VERSION), "header");
    ExpectStoredFieldsEqual(*result.records[1], rich, "device");
    ExpectStoredFieldsEqual(*result.records[2], criteria, "criteria");
    const CHardware& back = *result.records[1];
    // One check for the five flags, all of which were set before saving: a single one still true
    // fails it.
    EXPECT_FALSE(back.m_bHighlight || back.m_bReminderDue || back.m_bListPending || back.m_bSelected ||
                 back.m_bLSNowMark);
    EXPECT_EQ(back.m_ptMisc, FloorPoint{});
    // Writing what was read must give the same bytes, which would also reveal a stored field that
    // the comparison above forgets.
    EXPECT_EQ(WriteDataFile(result.records), saved);
}

TEST(DataFileRead, TwoZeroBytesAreAFileWithoutRecords)
{
    for (int version : {2008, 2004, 2003, 2002}) {
        DataFileReadResult result = ReadDataFile(Bytes{0, 0}, version);
        EXPECT_TRUE(result.ok) << version << ": " << result.error;
        EXPECT_TRUE(result.records.empty());
    }
    // A version at offset 17 needs 21 bytes, so a file of two has none to offer. The caller has to
    // cope with that, as ReadPeeked() does.
    EXPECT_EQ(PeekDataVersion(Bytes{0, 0}), std::nullopt);
}

TEST(DataFileRead, BytesAfterTheLastRecordAreIgnored)
{
    Bytes bytes = WriteDataFile(Owned({Header(DATA_VERSION), SampleDevice()}));
    // The added bytes look like the start of a tag or a text prefix. The record count alone
    // decides where reading ends, so they are never interpreted.
    bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, 0x01, 0x80, 0x00});
    DataFileReadResult result = ReadPeeked(bytes);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.records.size(), 2u);
}

TEST(DataFileRead, UnknownVersionFailsWhateverTheCount)
{
    // A single record reads no further tag, so only the version check stops it.
    CHardware notHeader = Header(1999);
    const Bytes single = WriteDataFile(Owned({notHeader}));
    // The peek only reports the number it finds; refusing an unknown version is left to
    // ReadDataFile().
    ASSERT_EQ(PeekDataVersion(single), 1999);
    DataFileReadResult result = ReadDataFile(single, 1999);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.records.empty());
    EXPECT_TRUE(Contains(result.error, "unknown data version 1999")) << result.error;

    // A file whose first record is a device, not the header: offset 17 holds its live state.
    const Bytes deviceFirst = WriteDataFile(Owned({SampleDevice(), Header(DATA_VERSION)}));
    // The live state 1 is taken for the version, and since no version 1 is known, the load fails
    // instead of producing misread records.
    EXPECT_EQ(PeekDataVersion(deviceFirst), LIVESTAT_ON);
    EXPECT_FALSE(ReadPeeked(deviceFirst).ok);

    // There is no record to trip over here, so the version is checked even for an empty file. The
    // values lie below, between and above the known versions.
    for (int version : {0, -1, 2005, 2009})
        EXPECT_FALSE(ReadDataFile(Bytes{0, 0}, version).ok) << version;
}

TEST(DataFileRead, OnlyTheTwoClassTagsAreAccepted)
{
    // One header record without a tag, so that each case can put its own tags in front of the same
    // valid contents.
    const Bytes body = [] {
        Raw raw;
        AppendRecord(raw, 2008, Header(DATA_VERSION));
        return raw.bytes();
    }();
    // The reason is only the start or a part of the message, enough to tell which check failed and
    // at which record.
    struct Case {
        const char* what;
        Bytes firstTag;
        Bytes laterTag;
        const char* reason;
    };
    const Bytes good = {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 'C', 'H', 'a', 'r', 'd', 'w', 'a', 'r', 'e'};
    const Case cases[] = {
        {"another class", {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 'C', 'H', 'a', 'r', 'd', 'w', 'a', 'r', 'X'}, {0x01, 0x80},
         "record 1: the class is not CHardware"},
        {"a shorter name", {0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'C', 'H', 'a', 'r', 'd', 'w', 'a', 'r', 'e'}, {0x01, 0x80},
         "record 1: the class is not CHardware"},
        {"schema 2", {0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00, 'C', 'H', 'a', 'r', 'd', 'w', 'a', 'r', 'e'}, {0x01, 0x80},
         "record 1: class schema 2, expected 1"},
        {"schema 0", {0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00, 'C', 'H', 'a', 'r', 'd', 'w', 'a', 'r', 'e'}, {0x01, 0x80},
         "record 1: class schema 0"},
        {"back-reference first", {0x01, 0x80}, {0x01, 0x80}, "record 1: class tag 8001 does not name"},
        {"null tag first", {0x00, 0x00}, {0x01, 0x80}, "record 1: class tag 0000"},
        {"reference to class 2", good, {0x02, 0x80}, "record 2: class tag 8002 is not the CHardware tag 8001"},
        {"object reference", good, {0x01, 0x00}, "record 2: class tag 0001"},
        {"the class named again", good, {0xFF, 0xFF}, "record 2: class tag FFFF"},
    };
    // Padding keeps a two-byte first tag from failing on the record count instead.
    const Bytes padding(16, 0);
    for (const Case& c : cases) {
        // Both records are valid apart from the tags. With a two-byte first tag they take 2 + 123
        // + 2 + 123 = 250 bytes, less than the 15 + 123 + 2 + 123 = 263 that two records need at
        // least; the 16 bytes of padding bring them to 266.
        const Bytes bytes =
            Raw().count(2).append(c.firstTag).append(body).append(c.laterTag).append(body).append(padding).bytes();
        DataFileReadResult result = ReadDataFile(bytes, DATA_VERSION);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.records.empty()) << c.what;
        EXPECT_TRUE(Contains(result.error, c.reason)) << c.what << ": " << result.error;
    }
    // The same layout with both proper tags loads, which shows that the failures above come from
    // the tags and not from the record contents.
    const Bytes accepted = Raw().count(2).append(good).append(body).laterTag().append(body).bytes();
    EXPECT_TRUE(ReadDataFile(accepted, DATA_VERSION).ok);
}

TEST(DataFileRead, EveryTruncationFails)
{
    for (int version : {2008, 2004, 2003, 2002}) {
        CHardware first = Header(version);
        // Gives the first record a text that is not empty, so cuts also fall inside a text there.
        first.m_strName = "owner";
        const Bytes whole = FileOf(version, {first, SampleDevice(), CHardware()});
        // The whole file must load first; otherwise the failures below would prove nothing about
        // the cut.
        ASSERT_TRUE(ReadDataFile(whole, version).ok) << version;
        // Goes through every length from 0 to one byte short of the whole, so each field boundary
        // and each place within a field is cut once.
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            DataFileReadResult result = ReadDataFile(std::span(whole).first(cut), version);
            EXPECT_FALSE(result.ok) << version << " cut at " << cut;
            EXPECT_FALSE(result.error.empty()) << version << " cut at " << cut;
        }
    }
}

TEST(DataFileRead, TruncationErrorsSayWhere)
{
    const Bytes whole = WriteDataFile(Owned({Header(DATA_VERSION), SampleDevice()}));
    // No byte or one byte is less than a count. Two bytes are a complete count of 2 with nothing
    // behind it. One byte short leaves 3 of the 4 bytes of the last record's priority.
    const std::pair<std::size_t, const char*> cuts[] = {
        {0, "no record count"},
        {1, "no record count"},
        {2, "cannot hold"},
        {whole.size() - 1, "record 2: the data ends before a 4-byte integer"},
    };
    for (auto [cut, reason] : cuts) {
        DataFileReadResult result = ReadDataFile(std::span(whole).first(cut), DATA_VERSION);
        EXPECT_TRUE(Contains(result.error, reason)) << cut << ": " << result.error;
    }
}

TEST(DataFileRead, CountBeyondTheBytesFailsBeforeReading)
{
    Raw oneRecord;
    oneRecord.firstTag();
    AppendRecord(oneRecord, 2008, Header(DATA_VERSION));
    // Covers both forms of the count and their limits: 65534 is the largest in two bytes and 65535
    // the smallest in six. For the largest, the count times the record size no longer fits in 32
    // bits, so a bound computed that narrowly would wrap.
    const std::pair<const char*, Bytes> counts[] = {
        {"2 records", {0x02, 0x00}},
        {"65534 records", {0xFE, 0xFF}},
        {"6-byte count of 65535", {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {"6-byte count of 4 G", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [what, count] : counts) {
        Bytes bytes = Raw().append(count).append(oneRecord.bytes()).bytes();
        // Room for one more record, short of its class tag's two bytes.
        bytes.resize(bytes.size() + 123);
        DataFileReadResult result = ReadDataFile(bytes, DATA_VERSION);
        EXPECT_FALSE(result.ok) << what;
        EXPECT_TRUE(Contains(result.error, "cannot hold")) << what << ": " << result.error;
    }
}

TEST(DataFileRead, TextLengthsBeyondTheBytesFail)
{
    // The jack text (item 4) of the second record, in each damaged form.
    struct Case {
        const char* what;
        Bytes prefix;
        const char* reason;
    };
    const Case cases[] = {
        {"4-byte length of 2 GiB", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, "record 2: the data ends before the end of a text"},
        {"2-byte length past the end", {0xFF, 0xFD, 0xFF}, "record 2: the data ends before the end of a text"},
        {"wide-text marker", {0xFF, 0xFE, 0xFF, 0x00}, "record 2: a text carries the wide-text marker"},
    };
    const Bytes device = FileOf(2008, {Header(DATA_VERSION), SampleDevice()});
    // Count, first tag, header record (123 + "" texts), later tag, live state, type, position.
    const std::size_t jack = 2 + 15 + 123 + 2 + 16;
    // Confirms the offset before anything is damaged: the byte there must be the length of "J1".
    ASSERT_EQ(device[jack], 2);
    for (const Case& c : cases) {
        // Replaces 3 bytes, the length and the two letters, with the damaged prefix and keeps
        // everything after them, so the prefix is the only thing wrong.
        Bytes bytes(device.begin(), device.begin() + long(jack));
        bytes.insert(bytes.end(), c.prefix.begin(), c.prefix.end());
        bytes.insert(bytes.end(), device.begin() + long(jack) + 3, device.end());
        DataFileReadResult result = ReadDataFile(bytes, DATA_VERSION);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(Contains(result.error, c.reason)) << c.what << ": " << result.error;
    }
}

TEST(DataFileFormat, SixByteCountMovesTheVersionTo21)
{
    RecordArray records;
    records.push_back(std::make_unique<CHardware>(Header(DATA_VERSION)));
    // Adds the smallest records up to 65535, the first count that two bytes cannot state, as FFFF
    // there announces the four-byte count that follows.
    while (records.size() < 65535)
        records.push_back(std::make_unique<CHardware>());
    const Bytes bytes = WriteDataFile(records);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    // The longer count takes 6 bytes instead of 2, so the version moves by 4, to 6 + 15 = 21.
    EXPECT_EQ(PeekDataVersion(bytes), DATA_VERSION);
    DataFileReadResult result = ReadPeeked(bytes);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.records.size(), 65535u);
    EXPECT_EQ(result.records[0]->m_nType, HWTYPE_HEADER);
}

TEST(DataFileFormat, PeekNeedsAllFourBytes)
{
    // The version would occupy bytes 17 to 20, so 21 bytes are just enough and 20 are one too few.
    // The tag bytes are left zero, which shows that the peek does not check them.
    Bytes shortCount(21, 0);
    shortCount[17] = 0xD8;
    shortCount[18] = 0x07;
    EXPECT_EQ(PeekDataVersion(shortCount), 2008);
    EXPECT_EQ(PeekDataVersion(std::span(shortCount).first(20)), std::nullopt);
    EXPECT_EQ(PeekDataVersion(Bytes{}), std::nullopt);

    Bytes longCount(25, 0);
    // FFFF in the first two bytes selects the long count, so the version is looked for in bytes 21
    // to 24 and 25 bytes are needed.
    longCount[0] = longCount[1] = 0xFF;
    longCount[21] = 0xD4;
    longCount[22] = 0x07;
    EXPECT_EQ(PeekDataVersion(longCount), 2004);
    EXPECT_EQ(PeekDataVersion(std::span(longCount).first(24)), std::nullopt);
}
