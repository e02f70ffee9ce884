// The cell texts of a record as the List View shows them.
#include "floorplan/list_view_rows.h"

#include <algorithm>
#include <charconv>

namespace {

// A list control holds C strings: a text ends at its first NUL.
std::string_view UpToNul(const CString& text)
{
    return std::string_view(text.c_str());
}

const char* LiveStatText(int liveStat)
{
    // An unknown state shows as an empty cell; every value other than unknown and on reads
    // "Inactive".
    if (liveStat == LIVESTAT_UNKNOWN)
        return "";
    return liveStat == LIVESTAT_ON ? "Active" : "Inactive";
}

CString Decimal(int value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars has room and its
    // error code needs no check.
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return CString(buffer, std::size_t(end - buffer));
}

CString ReminderText(const CHardware& record)
{
    // A date kept in a record whose reminder is off stays out of the cell.
    return record.m_bReminder ? record.m_dtReminder.Format("%c") : CString();
}

// Columns 5 and 7 to 16 show a field of the record as it stands.
std::string_view FieldCell(const CHardware& record, int column)
{
    // The views point into the record's own strings, so they hold only while the record is
    // unchanged; SetCells and ListTextCell copy the bytes.
    switch (column) {
    case 5: return UpToNul(record.m_strToDo);
    case 7: return UpToNul(record.m_strName);
    case 8: return UpToNul(record.m_strIP);
    case 9: return UpToNul(record.m_strUsername);
    case 10: return UpToNul(record.m_strMAC);
    // A marker's jack text holds the points of its marked area, such as "10,20,", so its cell
    // stays empty.
    case 11: return record.m_nType == HWTYPE_MARKER ? std::string_view() : UpToNul(record.m_strJack);
    case 12: return UpToNul(record.m_strComment);
    case 13: return UpToNul(record.m_strSlashText);
    case 14: return UpToNul(record.m_strBackslashText);
    case 15: return UpToNul(record.m_strDashText);
    // Takes column 16 and any number not named above; callers handle column 6 themselves before
    // coming here.
    default: return UpToNul(record.m_strPipeText);
    }
}

constexpr int kDeviceColumn = 6;

} // namespace

void ListRow::SetCells(const std::array<std::string_view, kListColumnCount>& cells)
{
    // The total is measured first so that the appends below fit the one reserved block.
    std::size_t size = 0;
    for (auto cell : cells)
        size += cell.size();
    m_text.clear();
    m_text.reserve(size);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Each cell starts where the one before it ended: "7", "" and "Active" start at 0, 1 and
        // 1, and the next cell at 7. An empty cell is two equal starts.
        m_start[i] = std::uint32_t(m_text.size());
        m_text += cells[i];
    }
    // The extra last entry ends column 16, because Cell reads the start of the following column to
    // get a length.
    m_start.back() = std::uint32_t(m_text.size());
}

ListRow MakeListRow(const CHardware& record)
{
    ListRow row;
    row.recId = record.m_nRecID;
    row.modified = record.m_tModified;
    row.liveStat = record.m_nLiveStat;
    row.priority = record.m_nPriority;
    row.reminder = record.m_bReminder;
    row.reminderDate = record.m_dtReminder;

    // These strings need names: `cells` only views them, so each has to live until SetCells has
    // copied its bytes.
    const CString id = Decimal(record.m_nRecID);
    const CString modified = FormatLogTime(record.m_tModified);
    const CString priority = Decimal(record.m_nPriority);
    const CString reminder = ReminderText(record);
    const CString device = GetDeviceTypeName(record.m_nType);
    std::array<std::string_view, kListColumnCount> cells;
    cells[LISTCOL_ID] = id;
    cells[LISTCOL_MODIFIED] = modified;
    cells[LISTCOL_LIVESTAT] = LiveStatText(record.m_nLiveStat);
    cells[LISTCOL_PRIORITY] = priority;
    cells[LISTCOL_REMINDER] = reminder;
    cells[kDeviceColumn] = device;
    for (int column = LISTCOL_FIRST_TEXT; column < kListColumnCount; ++column)
        if (column != kDeviceColumn)
            cells[std::size_t(column)] = FieldCell(record, column);
    row.SetCells(cells);
    return row;
}

std::string ListTextCell(const CHardware& record, int column)
{
    return column == kDeviceColumn ? GetDeviceTypeName(record.m_nType).str() : std::string(FieldCell(record, column));
}

bool RowShowsRecord(const ListRow& row, const CHardware& record)
{
    // Texts decide, not values, so two live stats that both read "Inactive" count as the same. The
    // id and the short cells come first, which lets most differences end the check before any time
    // is formatted.
    if (row.recId != record.m_nRecID || row.Cell(LISTCOL_LIVESTAT) != LiveStatText(record.m_nLiveStat) ||
        row.Cell(LISTCOL_PRIORITY) != Decimal(record.m_nPriority).view() ||
        row.Cell(kDeviceColumn) != GetDeviceTypeName(record.m_nType).view())
        return false;
    for (int column = LISTCOL_FIRST_TEXT; column < kListColumnCount; ++column)
        if (column != kDeviceColumn && row.Cell(column) != FieldCell(record, column))
            return false;
    // Times are formatted only when their value moved: equal values give equal texts.
    if (row.modified != record.m_tModified && row.Cell(LISTCOL_MODIFIED) != FormatLogTime(record.m_tModified).view())
        return false;
    // With the reminder off on both sides the dates don't matter, since both cells are empty.
    const bool sameReminder =
        row.reminder == record.m_bReminder && (!row.reminder || row.reminderDate == record.m_dtReminder);
    return sameReminder || row.Cell(LISTCOL_REMINDER) == ReminderText(record).view();
}

int CompareListTexts(std::string_view a, std::string_view b)
{
    // Folds only a to z, as the full sort's text keys do, so both order texts alike in any locale.
    // Bytes above 127 stay as they are and sort after every ASCII character.
    auto upper = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
    };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = upper(a[i]);
        const unsigned char y = upper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // "ab" against "ABC" is equal over the two common bytes, so the length decides and gives -1.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
