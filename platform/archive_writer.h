// Writes the framework archive encodings byte by byte, little-endian, in the
// forms the archive reader accepts; never a struct image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ctime.h"
#include "platform/ole_date_time.h"

namespace platform {

class ArchiveWriter {
public:
    // Room for `bytes` more bytes, so that a writer that knows its size
    // never grows its buffer.
    void Reserve(std::size_t bytes) { Room(bytes); }
    std::span<const std::uint8_t> Bytes() const { return {m_bytes.data(), m_size}; }
    std::vector<std::uint8_t> Take();

    void WriteByte(std::uint8_t value)
    {
        Room(1)[0] = value;
        m_size += 1;
    }
    void WriteUInt16(std::uint16_t value)
    {
        std::uint8_t* p = Room(2);
        p[0] = std::uint8_t(value);
        p[1] = std::uint8_t(value >> 8);
        m_size += 2;
    }
    void WriteUInt32(std::uint32_t value)
    {
        std::uint8_t* p = Room(4);
        p[0] = std::uint8_t(value);
        p[1] = std::uint8_t(value >> 8);
        p[2] = std::uint8_t(value >> 16);
        p[3] = std::uint8_t(value >> 24);
        m_size += 4;
    }
    void WriteInt32(std::int32_t value) { WriteUInt32(std::uint32_t(value)); }
    void WriteBool(bool value) { WriteUInt32(value ? 1 : 0); }
    void WriteDouble(double value);
    // Two bytes below 65535, else 0xFFFF and four bytes.
    void WriteCount(std::uint32_t count);
    // One length byte below 255; 0xFF and two bytes below 65534; 0xFF 0xFFFF
    // and four bytes otherwise (texts are below 4 GiB).
    void WriteString(std::string_view text)
    {
        if (text.size() < kShortTextLimit)
            WriteByte(std::uint8_t(text.size()));
        else
            WriteLongPrefix(text.size());
        WriteRaw(text.data(), text.size());
    }
    void WriteTime(CTime time) { WriteInt32(time.GetTime()); }
    // The status first, then the day count.
    void WriteDateTime(const COleDateTime& date);
    void WriteBytes(std::span<const std::uint8_t> bytes) { WriteRaw(bytes.data(), bytes.size()); }

    // Bytes that WriteString needs for a text of `length` characters.
    static std::size_t StringSize(std::size_t length);

private:
    static constexpr std::size_t kShortTextLimit = 255;

    // The buffer is sized ahead and only m_size bytes of it are written.
    std::uint8_t* Room(std::size_t count)
    {
        if (m_bytes.size() - m_size < count)
            Grow(count);
        return m_bytes.data() + m_size;
    }
    void Grow(std::size_t count);
    void WriteRaw(const void* data, std::size_t count)
    {
        if (count == 0)
            return;
        std::memcpy(Room(count), data, count);
        m_size += count;
    }
    void WriteLongPrefix(std::size_t length);

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_size = 0;
};

} // namespace platform
