/*
 * Appends values to a buffer whose vector size is the room available, while m_size counts the
 * bytes really written. Each write gets its room first, growing the buffer if needed, and then
 * advances m_size.
 */
#include "platform/archive_writer.h"

#include <algorithm>

namespace platform {

namespace {
constexpr std::size_t kMediumTextLimit = 65534; // below: 0xFF and two bytes
constexpr std::uint32_t kShortCountLimit = 65535;
constexpr std::size_t kFirstBuffer = 256;
} // namespace

std::vector<std::uint8_t> ArchiveWriter::Take()
{
    // Cuts off the unused room, so the caller gets exactly the written bytes.
    m_bytes.resize(m_size);
    m_size = 0;
    return std::move(m_bytes);
}

void ArchiveWriter::Grow(std::size_t count)
{
    std::size_t wanted = m_size + count;
    // Doubling keeps repeated small writes cheap: a full 256 bytes plus 10 gives 512, plus 1000
    // gives 1256. Growing may move the buffer, so earlier spans from Bytes() become invalid.
    m_bytes.resize(std::max({wanted, 2 * m_bytes.size(), kFirstBuffer}));
}

void ArchiveWriter::WriteDouble(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteUInt32(std::uint32_t(bits));
    WriteUInt32(std::uint32_t(bits >> 32));
}

void ArchiveWriter::WriteCount(std::uint32_t count)
{
    // 65535 itself needs the long form, since its two bytes would read as the marker.
    if (count < kShortCountLimit) {
        WriteUInt16(std::uint16_t(count));
        return;
    }
    WriteUInt16(0xFFFF);
    WriteUInt32(count);
}

void ArchiveWriter::WriteLongPrefix(std::size_t length)
{
    WriteByte(0xFF);
    // 65534 is 0xFFFE, the reader's wide-text marker, so it must already take the long form.
    if (length < kMediumTextLimit) {
        WriteUInt16(std::uint16_t(length));
        return;
    }
    WriteUInt16(0xFFFF);
    WriteUInt32(std::uint32_t(length));
}

void ArchiveWriter::WriteDateTime(const COleDateTime& date)
{
    WriteInt32(date.GetStatus());
    WriteDouble(date.Days());
}

std::size_t ArchiveWriter::StringSize(std::size_t length)
{
    // Must follow the same limits as WriteString: 254 characters need 255 bytes, 255 need 258, and
    // 65534 need 65541.
    if (length < kShortTextLimit)
        return 1 + length;
    if (length < kMediumTextLimit)
        return 3 + length;
    return 7 + length;
}

} // namespace platform
