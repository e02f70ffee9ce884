/*
 * Moves dates and times of day between COleDateTime and wxDateTime by their calendar parts, not by
 * a time stamp, so no time zone shift enters. Each direction passes on an unusable input as an
 * invalid result of the other type.
 */
#include "platform/ole_date_wx.h"

namespace {

constexpr int kNoon = 12;
// A day far from every clock change of the year, to carry a time of day.
constexpr int kTimeCarrierYear = 2000;

bool Representable(const COleDateTime& date)
{
    // A valid status alone is not enough: GetYear gives -1 when the day count is outside the range
    // that can be split.
    return date.GetStatus() == COleDateTime::valid && date.GetYear() >= 0;
}

COleDateTime Invalid()
{
    COleDateTime result;
    result.SetStatus(COleDateTime::invalid);
    return result;
}

} // namespace

wxDateTime ToDatePicker(const COleDateTime& date)
{
    if (!Representable(date))
        return wxDateTime();
    return wxDateTime(wxDateTime::wxDateTime_t(date.GetDay()), wxDateTime::Month(date.GetMonth() - 1),
                      date.GetYear(), kNoon);
}

COleDateTime FromDatePicker(const wxDateTime& day)
{
    if (!day.IsValid())
        return Invalid();
    const wxDateTime::Tm parts = day.GetTm();
    // wxDateTime months start at 0. A year outside 100 to 9999 makes the constructor set the
    // invalid status.
    return COleDateTime(parts.year, int(parts.mon) + 1, parts.mday, 0, 0, 0);
}

wxDateTime ToTimePicker(const COleDateTime& time)
{
    if (!Representable(time))
        return wxDateTime();
    return wxDateTime(1, wxDateTime::Jan, kTimeCarrierYear, wxDateTime::wxDateTime_t(time.GetHour()),
                      wxDateTime::wxDateTime_t(time.GetMinute()), wxDateTime::wxDateTime_t(time.GetSecond()));
}

COleDateTime FromTimePicker(const wxDateTime& time)
{
    if (!time.IsValid())
        return Invalid();
    const wxDateTime::Tm parts = time.GetTm();
    const double fraction = (parts.hour * 3600 + parts.min * 60 + parts.sec) / 86400.0;
    return COleDateTime(fraction, COleDateTime::valid);
}
