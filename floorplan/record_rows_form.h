// The rows of a dialog that edits the records of one type in place (the
// Live Discover ranges, the external applications): what each row shows,
// written through into its record as the user leaves it, and the adding,
// deleting and scrolling of the rows.
#pragma once

#include <array>
#include <cstddef>

#include "floorplan/document.h"
#include "floorplan/windowed_rows.h"

template <class Row, int Rows>
class RecordRowsForm {
public:
    using Read = Row (*)(const CHardware& record);
    using Write = void (*)(CHardware& record, const Row& row);

    RecordRowsForm(CTarvelloDoc& document, int type, Read read, Write write)
        : m_document(document), m_window(document.m_arrDevices, type, Rows), m_read(read), m_write(write)
    {
        Refresh();
    }

    const WindowedRows& Window() const { return m_window; }
    bool Shown(int row) const { return row >= 0 && row < m_window.FilledRows(); }
    // What the row shows; empty for a row without a record.
    const Row& At(int row) const { return m_rows.at(std::size_t(row)); }

    // The row as the user left it goes into its record; nothing for an empty row.
    void Update(int row, const Row& values)
    {
        CHardware* record = m_window.RecordAt(row);
        if (!record)
            return;
        m_write(*record, values);
        m_document.SetModifiedFlag();
        m_rows[std::size_t(row)] = values;
    }
    // A new, empty record, shown in the last row; false when memory ran out.
    bool Add()
    {
        if (!m_window.Append())
            return false;
        m_document.SetModifiedFlag();
        Refresh();
        return true;
    }
    void Delete(int row)
    {
        if (!m_window.Delete(row))
            return;
        m_document.SetModifiedFlag();
        Refresh();
    }
    // The caller has written every row through first.
    void Scroll(ScrollStep step, int thumb)
    {
        if (m_window.Scroll(step, thumb))
            Refresh();
    }

private:
    // Every record of the type is counted at each showing, so that the
    // scroll bar reaches the last one.
    void Refresh()
    {
        m_window.Recount();
        for (int row = 0; row < Rows; ++row) {
            const CHardware* record = m_window.RecordAt(row);
            m_rows[std::size_t(row)] = record ? m_read(*record) : Row{};
        }
    }

    CTarvelloDoc& m_document;
    WindowedRows m_window;
    Read m_read;
    Write m_write;
    std::array<Row, Rows> m_rows{};
};
