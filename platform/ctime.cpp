/*
 * Turns a stored count of seconds into local calendar parts or text. Every getter and both
 * formatters convert through localParts, so they follow the same time zone rules.
 */
#include "platform/ctime.h"

#include "platform/time_format.h"

#include <ctime>

namespace {
std::tm localParts(std::int32_t seconds)
{
    std::time_t t = seconds;
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}
}

// tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
int CTime::GetYear() const { return localParts(m_seconds).tm_year + 1900; }
int CTime::GetMonth() const { return localParts(m_seconds).tm_mon + 1; }
int CTime::GetDay() const { return localParts(m_seconds).tm_mday; }
int CTime::GetHour() const { return localParts(m_seconds).tm_hour; }
int CTime::GetMinute() const { return localParts(m_seconds).tm_min; }
int CTime::GetSecond() const { return localParts(m_seconds).tm_sec; }

CString FormatLogTime(CTime time)
{
    return FormatTimeParts("%c", localParts(time.GetTime()));
}

CString CTime::Format(const char* pattern) const
{
    return FormatTimeParts(pattern, localParts(m_seconds));
}
