/*
 * Maps a range record's name and IP fields to the first and last address of a row, and keeps the
 * numbers and switches in a private copy until OK.
 */
#include "livestat/live_stat_options_form.h"

namespace {

RangeRow ReadRange(const CHardware& record)
{
    return {record.m_strName, record.m_strIP};
}

void WriteRange(CHardware& record, const RangeRow& row)
{
    record.m_strName = row.first;
    record.m_strIP = row.last;
}

} // namespace

LiveStatOptionsForm::LiveStatOptionsForm(CTarvelloDoc& document, const LiveStatOptionValues& values)
    : m_document(document), m_values(values), m_ranges(document, HWTYPE_LD_RANGE, ReadRange, WriteRange)
{
}

void LiveStatOptionsForm::Close(bool accepted, LiveStatOptionValues& values) const
{
    if (accepted)
        values = m_values;
}
