// The archive encodings under the data file. The length prefixes and the count
// change form at fixed boundaries, and a reader that trusts a length allocates
// whatever a damaged file asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/archive_reader.h"
#include "platform/archive_writer.h"

using platform::ArchiveReader;
using platform::ArchiveWriter;
using Bytes = std::vector<std::uint8_t>;

namespace {
// Takes the head by value, so the prefix in a test's table is not changed by the append.
Bytes Concat(Bytes head, const std::string& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
} // namespace

TEST(Archive, TextPrefixChangesFormAtEachBoundary)
{
    // Lengths up to 254 take one byte. From 255 on, 0xFF announces a two-byte length, and FF FF FF
    // a four-byte one. The two-byte form ends at 65533, because 65534 would read as FF FE FF, the
    // wide-text marker. The numbers are little-endian: 70000 is 0x11170, written 70 11 01 00.
    const std::pair<std::size_t, Bytes> cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& [length, prefix] : cases) {
        const std::string text(length, 'x');
        ArchiveWriter out;
        out.WriteString(text);
        const Bytes bytes = out.Take();
        EXPECT_EQ(bytes, Concat(prefix, text)) << length;
        // The predicted size covers the prefix as well as the text: 3 + 255 = 258 bytes for a
        // length of 255.
        EXPECT_EQ(ArchiveWriter::StringSize(length), bytes.size()) << length;

        ArchiveReader in(bytes);
        EXPECT_EQ(in.ReadString(), CString(text)) << length;
        EXPECT_FALSE(in.Failed()) << length;
        EXPECT_EQ(in.Remaining(), 0u) << length;
    }
}

TEST(Archive, TextsAreBytesIncludingNulAndHighBytes)
{
    // The length is given because a construction from the literal alone would stop at the NUL
    // after the first letter.
    const std::string text("a\0\xe9\xff", 4);
    ArchiveWriter out;
    out.WriteString(text);
    const Bytes bytes = out.Take();
    ArchiveReader in(bytes);
    EXPECT_EQ(in.ReadString().str(), text);
}

TEST(Archive, LongerPrefixFormsAreReadForShortTexts)
{
    // Another writer may use a wider form than needed; the length still holds.
    const Bytes medium = {0xFF, 0x03, 0x00, 'a', 'b', 'c'};
    const Bytes longForm = {0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 'x', 'y'};
    ArchiveReader a(medium);
    EXPECT_EQ(a.ReadString(), "abc");
    ArchiveReader b(longForm);
    EXPECT_EQ(b.ReadString(), "xy");
    EXPECT_FALSE(a.Failed() || b.Failed());
}

TEST(Archive, CountTakesTwoBytesBelow65535)
{
    // Here 65534 still fits the short form, unlike a text length. FF FF marks the wide form, so
    // 65535 itself needs six bytes.
    const std::pair<std::uint32_t, Bytes> cases[] = {
        {0, {0x00, 0x00}},
        {65534, {0xFE, 0xFF}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& [count, bytes] : cases) {
        ArchiveWriter out;
        out.WriteCount(count);
        EXPECT_EQ(out.Take(), bytes) << count;
        ArchiveReader in(bytes);
        EXPECT_EQ(in.ReadCount(), count);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(Archive, NumbersTimesAndDatesAreLittleEndian)
{
    ArchiveWriter out;
    out.WriteInt32(-6);
    out.WriteTime(CTime(-2));
    out.WriteBool(true);
    out.WriteDateTime(COleDateTime(39799.5, COleDateTime::valid));
    out.WriteDateTime(COleDateTime());
    // A date is a four-byte status followed by an eight-byte day count, and a null date takes the
    // same 12 bytes.
    const Bytes expected = {
        0xFA, 0xFF, 0xFF, 0xFF,                         // -6
        0xFE, 0xFF, 0xFF, 0xFF,                         // a time before 1970
        0x01, 0x00, 0x00, 0x00,                         // true
        0x00, 0x00, 0x00, 0x00,                         // status valid, then
        0x00, 0x00, 0x00, 0x00, 0xF0, 0x6E, 0xE3, 0x40, // 39799.5 days
        0x02, 0x00, 0x00, 0x00,                         // status null, then
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // a zero day count
    };
    EXPECT_EQ(out.Take(), expected);

    // The bytes carry no mark of their type, so the reads have to follow the order of the writes.
    ArchiveReader in(expected);
    EXPECT_EQ(in.ReadInt32(), -6);
    EXPECT_EQ(in.ReadTime(), CTime(-2));
    EXPECT_TRUE(in.ReadBool());
    EXPECT_EQ(in.ReadDateTime(), COleDateTime(39799.5, COleDateTime::valid));
    COleDateTime null = in.ReadDateTime();
    EXPECT_EQ(null.GetStatus(), COleDateTime::null);
    // The day count of a null date has to be read too, or the next value would start eight bytes
    // too early.
    EXPECT_EQ(null.Days(), 0.0);
    EXPECT_FALSE(in.Failed());
}

TEST(Archive, DamagedTextsAndShortDataFail)
{
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // The four-byte lengths are far larger than the data. Read as a signed number, the last of
    // them would be -1 and pass a plain "not more than what is left" test. A cut prefix fails
    // while its length is being read, before any text.
    const Case cases[] = {
        {"one-byte length past the end", {0x05, 'a', 'b'}, "ends before the end of a text"},
        {"two-byte length past the end", {0xFF, 0x00, 0x01, 'a'}, "ends before the end of a text"},
        {"four-byte length of 2 GiB", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, "ends before the end of a text"},
        {"four-byte length of 4 GiB - 1", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "ends before the end of a text"},
        {"cut inside the prefix", {0xFF, 0xFF}, "ends before a 2-byte integer"},
        {"cut inside the long prefix", {0xFF, 0xFF, 0xFF, 0x01}, "ends before a 4-byte integer"},
        {"wide-text marker", {0xFF, 0xFE, 0xFF, 0x01, 'a', 0x00}, "wide-text marker"},
        {"nothing at all", {}, "ends before a byte"},
    };
    for (const Case& c : cases) {
        ArchiveReader in(c.bytes);
        // A text that is cut short comes back empty, not as the part that was there, such as "ab"
        // in the first case.
        EXPECT_EQ(in.ReadString(), "") << c.what;
        EXPECT_TRUE(in.Failed()) << c.what;
        EXPECT_NE(in.Error().find(c.reason), std::string::npos) << c.what << ": " << in.Error();
    }
}

TEST(Archive, FirstFailureSticksWithItsOffset)
{
    // The first read takes bytes 0 to 3. The second needs four bytes at offset 4 and finds two.
    const Bytes bytes = {0x01, 0x00, 0x00, 0x00, 0x02, 0x00};
    ArchiveReader in(bytes);
    EXPECT_EQ(in.ReadInt32(), 1);
    EXPECT_EQ(in.ReadInt32(), 0);
    ASSERT_TRUE(in.Failed());
    // Copied before the next read, so the last check can tell whether the message was replaced.
    const std::string first = in.Error();
    EXPECT_NE(first.find("at byte 4"), std::string::npos) << first;
    // The two bytes that are left do not make a later read succeed.
    EXPECT_EQ(in.ReadUInt16(), 0);
    EXPECT_EQ(in.Error(), first);
}
