// One row of the List View: a record's 17 cell texts as bytes (the record's
// own 8-bit text, never a control's), tied to its record by the record id.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "floorplan/hardware.h"

constexpr int kListColumnCount = 17;

// Columns whose meaning the sort and the export know by number.
enum ListColumn : int {
    LISTCOL_ID = 0,
    LISTCOL_MODIFIED = 1,
    LISTCOL_LIVESTAT = 2,
    LISTCOL_PRIORITY = 3,
    LISTCOL_REMINDER = 4,
    LISTCOL_FIRST_TEXT = 5,
    LISTCOL_COMMENT = 12,
};

class ListRow {
public:
    int recId = 0;
    // The values the number and time cells were made from: the full sort
    // orders by them, and an unchanged value needs no formatting to compare.
    CTime modified;
    int liveStat = 0;
    int priority = 0;
    bool reminder = false;
    COleDateTime reminderDate;

    // The text of column 0..16.
    std::string_view Cell(int column) const
    {
        const auto at = std::size_t(column);
        return std::string_view(m_text).substr(m_start[at], m_start[at + 1] - m_start[at]);
    }
    void SetCells(const std::array<std::string_view, kListColumnCount>& cells);

private:
    // Every cell back to back: one allocation a row, so that tens of
    // thousands of rows stay close together in memory.
    std::string m_text;
    std::array<std::uint32_t, kListColumnCount + 1> m_start{};
};

ListRow MakeListRow(const CHardware& record);
// The text of column 5..16 alone, as MakeListRow gives it.
std::string ListTextCell(const CHardware& record, int column);

// The row shows exactly the texts the record gives now.
bool RowShowsRecord(const ListRow& row, const CHardware& record);

// Texts compared as the list sorts them: ASCII letters without regard to
// case, bytes as unsigned values, a prefix before the longer text.
int CompareListTexts(std::string_view a, std::string_view b);
