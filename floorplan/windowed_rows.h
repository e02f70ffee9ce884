// A few dialog rows showing a window onto the records of one type (the
// Live Discover ranges, the external applications), with a scroll bar over
// them. Records are found by their place among the records of the type each
// time, so nothing points into the array between two messages.
#pragma once

#include "floorplan/data_file.h"

enum class ScrollStep { LineUp, LineDown, PageUp, PageDown, Thumb };

class WindowedRows {
public:
    WindowedRows(RecordArray& records, int type, int visibleRows);

    // Counts the records of the type again and brings the first row shown
    // back into range.
    void Recount();
    int Count() const { return m_count; }
    // Place (from 0) among the records of the type of the one in the first row.
    int First() const { return m_first; }
    int VisibleRows() const { return m_visible; }
    // Rows that hold a record.
    int FilledRows() const;
    // The record in row (from 0), or nullptr for an empty row.
    CHardware* RecordAt(int row) const;

    // The scroll bar shows while there are more records than rows; its
    // positions run from 0 to ScrollMax.
    bool ScrollBarShown() const { return m_count > m_visible; }
    int ScrollMax() const { return m_count > m_visible ? m_count - m_visible : 0; }
    // A line or a page of rows, or to the thumb's position. False when the
    // first row stays.
    bool Scroll(ScrollStep step, int thumb = 0);

    // Appends an empty record of the type, shown in the last row; nullptr
    // (and nothing added) when memory ran out.
    CHardware* Append();
    // Deletes the record in row; false for an empty row.
    bool Delete(int row);

private:
    CHardware* RecordOfType(int place) const;

    RecordArray& m_records;
    int m_type;
    int m_visible;
    int m_count = 0;
    int m_first = 0;
};
