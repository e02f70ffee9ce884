// The reminder date between the record's day count and the date and time
// pickers, part by part in local time, so that a date shown and taken back
// unchanged gives the same day and time of day again.
#pragma once

#include <wx/datetime.h>

#include "platform/ole_date_time.h"

// The day of `date` for the date picker: at noon, which no clock change of
// any time zone skips. Invalid unless the date is valid and representable.
wxDateTime ToDatePicker(const COleDateTime& date);
// The picker's day at 00:00:00.
COleDateTime FromDatePicker(const wxDateTime& day);
// The time of day of `time` for the time picker, on a fixed day without
// clock changes.
wxDateTime ToTimePicker(const COleDateTime& time);
// The picker's time of day on day 0 (1899-12-30), the date part being unused.
COleDateTime FromTimePicker(const wxDateTime& time);
