// Time stamps as the data file keeps them: a signed 32-bit count of seconds
// since 1970-01-01 00:00 UTC, 0 meaning "not set".
#pragma once

#include <cstdint>
#include <compare>

#include "platform/cstring.h"

class CTime {
public:
    constexpr CTime() = default;
    constexpr explicit CTime(std::int32_t seconds) : m_seconds(seconds) {}

    constexpr std::int32_t GetTime() const { return m_seconds; }
    constexpr bool IsSet() const { return m_seconds != 0; }

    // Local-time parts, as the screen shows them.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    // strftime in local time, except that "%c" is always the fixed
    // "MM/DD/YY HH:MM:SS" form, never the C library's.
    CString Format(const char* pattern) const;

    friend constexpr auto operator<=>(CTime, CTime) = default;

private:
    std::int32_t m_seconds = 0;
};

// Seconds from a to b, computed in 64 bits so that no difference overflows.
constexpr std::int64_t SecondsBetween(CTime a, CTime b)
{
    return std::int64_t(b.GetTime()) - std::int64_t(a.GetTime());
}

// "MM/DD/YY HH:MM:SS" in local time, the one form of every "%c" text.
CString FormatLogTime(CTime time);
