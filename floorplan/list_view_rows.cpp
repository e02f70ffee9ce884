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
    if (liveStat == LIVESTAT_UNKNOWN)
        return "";
    return liveStat == LIVESTAT_ON ? "Active" : "Inactive";
}

CString Decimal(int value)
{
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return CString(buffer, std::size_t(end - buffer));
}

CString ReminderText(const CHardware& record)
{
    return record.m_bReminder ? record.m_dtReminder.Format("%c") : CString();
}

// Columns 5 and 7 to 16 show a field of the record as it stands.
std::string_view FieldCell(const CHardware& record, int column)
{
    switch (column) {
    case 5: return UpToNul(record.m_strToDo);
    case 7: return UpToNul(record.m_strName);
    case 8: return UpToNul(record.m_strIP);
    case 9: return UpToNul(record.m_strUsername);
    case 10: return UpToNul(record.m_strMAC);
    case 11: return record.m_nType == HWTYPE_MARKER ? std::string_view() : UpToNul(record.m_strJack);
    case 12: return UpToNul(record.m_strComment);
    case 13: return UpToNul(record.m_strSlashText);
    case 14: return UpToNul(record.m_strBackslashText);
    case 15: return UpToNul(record.m_strDashText);
    default: return UpToNul(record.m_strPipeText);
    }
}

constexpr int kDeviceColumn = 6;

} // namespace

ListRow MakeListRow(const CHardware& record)
{
    ListRow row;
    row.recId = record.m_nRecID;
    row.modified = record.m_tModified;
    row.liveStat = record.m_nLiveStat;
    row.priority = record.m_nPriority;
    row.reminder = record.m_bReminder;
    row.reminderDate = record.m_dtReminder;

    row.cells[LISTCOL_ID] = Decimal(record.m_nRecID);
    row.cells[LISTCOL_MODIFIED] = FormatLogTime(record.m_tModified);
    row.cells[LISTCOL_LIVESTAT] = LiveStatText(record.m_nLiveStat);
    row.cells[LISTCOL_PRIORITY] = Decimal(record.m_nPriority);
    row.cells[LISTCOL_REMINDER] = ReminderText(record);
    row.cells[kDeviceColumn] = GetDeviceTypeName(record.m_nType);
    for (int column = LISTCOL_FIRST_TEXT; column < kListColumnCount; ++column)
        if (column != kDeviceColumn)
            row.cells[std::size_t(column)] = FieldCell(record, column);
    return row;
}

bool RowShowsRecord(const ListRow& row, const CHardware& record)
{
    const auto& cells = row.cells;
    if (row.recId != record.m_nRecID || cells[LISTCOL_LIVESTAT] != LiveStatText(record.m_nLiveStat) ||
        cells[LISTCOL_PRIORITY] != Decimal(record.m_nPriority) ||
        cells[kDeviceColumn] != GetDeviceTypeName(record.m_nType))
        return false;
    for (int column = LISTCOL_FIRST_TEXT; column < kListColumnCount; ++column)
        if (column != kDeviceColumn && cells[std::size_t(column)].view() != FieldCell(record, column))
            return false;
    // Times are formatted only when their value moved: equal values give equal texts.
    if (row.modified != record.m_tModified && cells[LISTCOL_MODIFIED] != FormatLogTime(record.m_tModified))
        return false;
    const bool sameReminder =
        row.reminder == record.m_bReminder && (!row.reminder || row.reminderDate == record.m_dtReminder);
    return sameReminder || cells[LISTCOL_REMINDER] == ReminderText(record);
}

int CompareListTexts(std::string_view a, std::string_view b)
{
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
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
