// A date as the data file keeps the reminder: a count of days since
// 1899-12-30 00:00 (the fraction is the time of day) with a status.
// Before that day the integer part counts back while the fraction still counts
// forward, so -1.25 is 1899-12-29 06:00.
#pragma once

#include <cstdint>

#include "platform/ctime.h"

class COleDateTime {
public:
    enum DateTimeStatus : std::int32_t { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    COleDateTime(double days, DateTimeStatus status) : m_dt(days), m_status(status) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    // The local time of a seconds time stamp.
    explicit COleDateTime(CTime time);

    // Sets the date from parts; invalid parts leave the value and make the
    // status invalid. Returns 0 on success.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    DateTimeStatus GetStatus() const { return m_status; }
    double Days() const { return m_dt; }

    // Calendar parts, rounded to the nearest second; -1 unless the status is valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday

    CString Format(const char* pattern) const;

    friend bool operator==(const COleDateTime& a, const COleDateTime& b)
    {
        return a.m_status == b.m_status && a.m_dt == b.m_dt;
    }
    bool operator<(const COleDateTime& other) const { return Ordinal() < other.Ordinal(); }
    bool operator>(const COleDateTime& other) const { return other < *this; }
    bool operator<=(const COleDateTime& other) const { return !(other < *this); }
    bool operator>=(const COleDateTime& other) const { return !(*this < other); }

private:
    struct Parts {
        int year, month, day, hour, minute, second, dayOfWeek;
    };
    bool Split(Parts& parts) const;
    // The value on a line that runs forward through the epoch.
    double Ordinal() const;

    double m_dt = 0.0;
    DateTimeStatus m_status = null;
};
