/*
 * Converts between calendar parts and a day count since 1899-12-30, using integer date arithmetic.
 * SetDateTime checks the parts and stores them as one double with a status; the constructors that
 * take parts or a time stamp go through it. The getters and Format go the other way through Split,
 * which refuses a value whose status is not valid or whose count is out of range. Comparison uses
 * Ordinal, because the stored number does not grow steadily with time before day 0.
 */
#include "platform/ole_date_time.h"

#include "platform/time_format.h"

#include <cmath>
#include <ctime>

namespace {

constexpr double kMinDate = -657434.0;     // 0100-01-01
// 23:59:59 has the fraction 86399/86400, about 0.999988, so the last second of the last day still
// lies below this limit.
constexpr double kMaxDate = 2958465.99999; // 9999-12-31 23:59:59
constexpr int kHalfSecondTenths = 5;

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

// Days from 1899-12-30 to the given civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d)
{
    // Years here start in March, which puts the leap day last, so January and February count to
    // the year before. 1970-01-01 becomes era 4, yoe 369 and doy 306, which gives unixDays 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long unixDays = era * 146097 + doe - 719468;
    return unixDays + 25569; // 1970-01-01 is day 25569
}

void civilFromDays(long long days, int& y, int& m, int& d)
{
    // Moves the count so that 0 is 0000-03-01, the start of an era of 146097 days, then undoes the
    // steps of daysFromCivil.
    long long z = days - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

} // namespace

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime::COleDateTime(CTime time)
{
    std::time_t t = time.GetTime();
    std::tm p{};
    localtime_r(&t, &p);
    SetDateTime(p.tm_year + 1900, p.tm_mon + 1, p.tm_mday, p.tm_hour, p.tm_min, p.tm_sec);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The month is tested before the day, because daysInMonth uses month - 1 as a table index.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        m_status = invalid;
        return 1;
    }
    const long long days = daysFromCivil(year, month, day);
    const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    m_dt = days >= 0 ? double(days) + fraction : double(days) - fraction;
    m_status = valid;
    return 0;
}

double COleDateTime::Ordinal() const
{
    if (m_dt >= 0)
        return m_dt;
    // Mirrors the fraction about the whole day: -1.25 becomes -0.75 and -1.75 becomes -0.25, so
    // the later time of day sorts later.
    const double whole = std::ceil(m_dt);
    return whole + (whole - m_dt);
}

bool COleDateTime::Split(Parts& parts) const
{
    // The negated range test also refuses a NaN, which fails both comparisons.
    if (m_status != valid || !(m_dt >= kMinDate && m_dt <= kMaxDate))
        return false;
    // Work in whole seconds on the forward line, rounding to the nearest second.
    double whole = m_dt >= 0 ? std::floor(m_dt) : std::ceil(m_dt);
    double fraction = std::fabs(m_dt - whole);
    long long secondsOfDay = std::llround(fraction * 86400.0 * 10.0);
    secondsOfDay = (secondsOfDay + kHalfSecondTenths) / 10;
    long long day = static_cast<long long>(whole);
    if (secondsOfDay >= 86400) {
        secondsOfDay -= 86400;
        day += m_dt >= 0 ? 1 : -1;
    }
    civilFromDays(day, parts.year, parts.month, parts.day);
    parts.hour = int(secondsOfDay / 3600);
    parts.minute = int(secondsOfDay / 60 % 60);
    parts.second = int(secondsOfDay % 60);
    long long dow = (day + 6) % 7; // 1899-12-30 was a Saturday
    // The remainder of a negative day can be negative: day -10 gives -4, is lifted to 3, and
    // becomes weekday 4, a Wednesday.
    if (dow < 0)
        dow += 7;
    parts.dayOfWeek = int(dow) + 1;
    return true;
}

int COleDateTime::GetYear() const { Parts p; return Split(p) ? p.year : -1; }
int COleDateTime::GetMonth() const { Parts p; return Split(p) ? p.month : -1; }
int COleDateTime::GetDay() const { Parts p; return Split(p) ? p.day : -1; }
int COleDateTime::GetHour() const { Parts p; return Split(p) ? p.hour : -1; }
int COleDateTime::GetMinute() const { Parts p; return Split(p) ? p.minute : -1; }
int COleDateTime::GetSecond() const { Parts p; return Split(p) ? p.second : -1; }
int COleDateTime::GetDayOfWeek() const { Parts p; return Split(p) ? p.dayOfWeek : -1; }

CString COleDateTime::Format(const char* pattern) const
{
    if (m_status == null)
        return {};
    Parts p;
    if (!Split(p))
        return "Invalid DateTime";
    std::tm parts{};
    // std::tm counts years from 1900, months from 0 and weekdays from Sunday as 0, while Parts
    // counts months and weekdays from 1.
    parts.tm_year = p.year - 1900;
    parts.tm_mon = p.month - 1;
    parts.tm_mday = p.day;
    parts.tm_hour = p.hour;
    parts.tm_min = p.minute;
    parts.tm_sec = p.second;
    parts.tm_wday = p.dayOfWeek - 1;
    return FormatTimeParts(pattern, parts);
}
