/*
 * Decodes wider numbers, counts, longer texts, dates and class tags at one cursor, which moves
 * only after a length check has passed. Longer or truncated texts reach ReadPrefixedString from
 * the inline ReadString. The failure state is shared by all reads, so a composite read needs no
 * checks of its own between its parts.
 */
#include "platform/archive_reader.h"

#include <cstring>

namespace platform {

namespace {
constexpr std::uint16_t kWideMarker = 0xFFFE;
constexpr std::uint16_t kLongerPrefix = 0xFFFF;
constexpr std::uint16_t kLongCount = 0xFFFF;
} // namespace

void ArchiveReader::Fail(const std::string& why)
{
    // Keeps the first reason and its offset; whatever fails later is only a consequence.
    if (m_failed)
        return;
    m_failed = true;
    m_error = why + " (at byte " + std::to_string(m_pos) + ")";
}

void ArchiveReader::FailShort(std::size_t count, const char* what)
{
    Fail(std::string("the data ends before ") + what + ": " + std::to_string(count) +
         " bytes needed, " + std::to_string(Remaining()) + " left");
}

double ArchiveReader::ReadDouble()
{
    if (!Need(8, "an 8-byte number"))
        return 0.0;
    std::uint64_t bits = 0;
    // Taking the highest byte first makes the result independent of the host's byte order: 00 00
    // 00 00 00 00 F0 3F gives 0x3FF0000000000000, which is 1.0.
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | m_bytes[m_pos + std::size_t(i)];
    m_pos += 8;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint32_t ArchiveReader::ReadCount()
{
    std::uint16_t shortCount = ReadUInt16();
    if (shortCount != kLongCount)
        return shortCount;
    return ReadUInt32();
}

CString ArchiveReader::ReadPrefixedString()
{
    // ReadString left the cursor on the length byte, so it is read again here. FF 2C 01 announces
    // 300 characters.
    std::uint32_t length = ReadByte();
    if (length == kLongPrefix) {
        std::uint16_t word = ReadUInt16();
        if (word == kWideMarker) {
            Fail("a text carries the wide-text marker FF FE FF, which this file never holds");
            return {};
        }
        length = word == kLongerPrefix ? ReadUInt32() : word;
    }
    if (!Need(length, "the end of a text"))
        return {};
    const char* text = reinterpret_cast<const char*>(m_bytes.data() + m_pos);
    m_pos += length;
    return CString(text, length);
}

COleDateTime ArchiveReader::ReadDateTime()
{
    // Two separate statements fix the order of the reads; as constructor arguments they could be
    // evaluated in either order.
    auto status = COleDateTime::DateTimeStatus(ReadInt32());
    double days = ReadDouble();
    return COleDateTime(days, status);
}

bool ArchiveReader::Matches(std::span<const std::uint8_t> expected)
{
    if (!Need(expected.size(), "a class tag"))
        return false;
    // Different bytes leave the cursor in place and do not fail the archive, so the caller can try
    // another tag; too few bytes do fail it.
    if (std::memcmp(m_bytes.data() + m_pos, expected.data(), expected.size()) != 0)
        return false;
    m_pos += expected.size();
    return true;
}

} // namespace platform
