// Reads the framework archive encodings (little-endian integers, length-
// prefixed 8-bit texts, counts, times, dates) from bytes that another program
// wrote. Every read is bounded by the bytes that remain: a length is checked
// before anything is allocated for it. The first failure sticks; later reads
// return zeros and empty texts, so a caller may read a whole record and test
// Failed() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/cstring.h"
#include "platform/ctime.h"
#include "platform/ole_date_time.h"

namespace platform {

class ArchiveReader {
public:
    explicit ArchiveReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool Failed() const { return m_failed; }
    // The first failure, with the offset where it happened.
    const std::string& Error() const { return m_error; }
    // Marks the archive as damaged for a reason found by the caller.
    void Fail(const std::string& why);

    std::uint8_t ReadByte()
    {
        if (!Need(1, "a byte"))
            return 0;
        return m_bytes[m_pos++];
    }
    std::uint16_t ReadUInt16()
    {
        if (!Need(2, "a 2-byte integer"))
            return 0;
        const std::uint8_t* p = m_bytes.data() + m_pos;
        m_pos += 2;
        return std::uint16_t(p[0] | p[1] << 8);
    }
    std::uint32_t ReadUInt32()
    {
        if (!Need(4, "a 4-byte integer"))
            return 0;
        const std::uint8_t* p = m_bytes.data() + m_pos;
        m_pos += 4;
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    std::int32_t ReadInt32() { return std::int32_t(ReadUInt32()); }
    bool ReadBool() { return ReadUInt32() != 0; }
    double ReadDouble();
    // Two bytes, or 0xFFFF followed by four bytes.
    std::uint32_t ReadCount();
    // One byte below 255; 0xFF and two bytes below 65534; 0xFF 0xFFFF and four
    // bytes otherwise. The 0xFF 0xFFFE wide-text marker is refused.
    CString ReadString()
    {
        // Nearly every text is short: one length byte, then the characters.
        if (!m_failed && m_pos < m_bytes.size()) {
            const std::size_t length = m_bytes[m_pos];
            if (length < kLongPrefix && length < m_bytes.size() - m_pos) {
                const char* text = reinterpret_cast<const char*>(m_bytes.data() + m_pos + 1);
                m_pos += 1 + length;
                return CString(text, length);
            }
        }
        return ReadPrefixedString();
    }
    CTime ReadTime() { return CTime(ReadInt32()); }
    // The status first, then the day count.
    COleDateTime ReadDateTime();
    // True when the next bytes equal `expected`, which are then consumed.
    bool Matches(std::span<const std::uint8_t> expected);

private:
    static constexpr std::uint8_t kLongPrefix = 0xFF;

    CString ReadPrefixedString();
    // False, and failed, when fewer than `count` bytes remain.
    bool Need(std::size_t count, const char* what)
    {
        if (m_failed)
            return false;
        if (Remaining() >= count)
            return true;
        FailShort(count, what);
        return false;
    }
    void FailShort(std::size_t count, const char* what);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    bool m_failed = false;
    std::string m_error;
};

} // namespace platform
