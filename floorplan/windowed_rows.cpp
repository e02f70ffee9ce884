/*
 * Maps a few visible rows onto the records of one type within a shared array that also holds other
 * types. A cached count and the first visible place drive the scrolling, and a row becomes a
 * record by walking the array afresh. Adding or removing such records elsewhere leaves the count
 * stale until Recount runs.
 */
#include "floorplan/windowed_rows.h"

#include <algorithm>
#include <new>

WindowedRows::WindowedRows(RecordArray& records, int type, int visibleRows)
    : m_records(records), m_type(type), m_visible(visibleRows)
{
    Recount();
}

void WindowedRows::Recount()
{
    m_count = int(std::count_if(m_records.begin(), m_records.end(),
                                [this](const auto& record) { return record->m_nType == m_type; }));
    // Must follow the count, which ScrollMax reads. With 4 rows, first place 6 and 9 records left,
    // it falls back to 5.
    m_first = std::clamp(m_first, 0, ScrollMax());
}

int WindowedRows::FilledRows() const
{
    return std::clamp(m_count - m_first, 0, m_visible);
}

CHardware* WindowedRows::RecordAt(int row) const
{
    if (row < 0 || row >= FilledRows())
        return nullptr;
    return RecordOfType(m_first + row);
}

CHardware* WindowedRows::RecordOfType(int place) const
{
    // The type test comes first so that place counts down on matching records only.
    for (const auto& record : m_records)
        if (record->m_nType == m_type && place-- == 0)
            return record.get();
    return nullptr;
}

bool WindowedRows::Scroll(ScrollStep step, int thumb)
{
    const int last = ScrollMax();
    const int before = m_first;
    switch (step) {
    case ScrollStep::LineUp:
        if (m_first >= 1)
            --m_first;
        break;
    case ScrollStep::LineDown:
        if (m_first < last)
            ++m_first;
        break;
    case ScrollStep::PageUp:
        if (m_first >= 1)
            m_first = std::max(0, m_first - m_visible);
        break;
    case ScrollStep::PageDown:
        if (m_first < last)
            m_first = std::min(last, m_first + m_visible);
        break;
    case ScrollStep::Thumb:
        m_first = std::clamp(thumb, 0, last);
        break;
    }
    return m_first != before;
}

CHardware* WindowedRows::Append()
{
    try {
        auto record = std::make_unique<CHardware>();
        record->m_nType = m_type;
        m_records.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Counted only once the array holds the record, so a failed allocation leaves count and
    // position untouched.
    ++m_count;
    if (m_count > m_visible)
        m_first = m_count - m_visible;
    return m_records.back().get();
}

bool WindowedRows::Delete(int row)
{
    CHardware* record = RecordAt(row);
    if (!record)
        return false;
    // This destroys the record, so pointers to it from RecordAt or Append end here.
    std::erase_if(m_records, [record](const auto& held) { return held.get() == record; });
    Recount();
    return true;
}
