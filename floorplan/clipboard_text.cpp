/*
 * Turns a CHardware into one line of TAB-separated columns and such a line back into a record.
 * AppendObjectLine writes the columns in the order that StoreColumn numbers them, so a column
 * moved in one must move in the other. IsPasteable counts the TABs of a whole text; ReadObjectLine
 * checks nothing itself and relies on that having been done.
 */
#include "floorplan/clipboard_text.h"

#include <algorithm>

namespace clipboard_text {

namespace {

constexpr std::string_view kActive = "Active";
constexpr std::string_view kInactive = "Inactive";
constexpr std::string_view kCheck = "Check";

void AppendText(const CString& value, std::string& text)
{
    const std::size_t start = text.size();
    text += value.view();
    // Only the part just added is changed, since the TABs before it are column separators.
    std::replace_if(text.begin() + long(start), text.end(),
                    [](char ch) { return ch == '\t' || ch == '\r' || ch == '\n'; }, ' ');
}

std::string_view LiveStateText(int liveStat)
{
    if (liveStat == LIVESTAT_ON)
        return kActive;
    if (liveStat == LIVESTAT_OFF)
        return kInactive;
    return {};
}

int LiveStateFrom(std::string_view text)
{
    if (text == kActive)
        return LIVESTAT_ON;
    if (text == kInactive)
        return LIVESTAT_OFF;
    // Any other text, the empty one included, reads as unknown, which matches the empty column
    // LiveStateText gives for such a state.
    return LIVESTAT_UNKNOWN;
}

// Read by character positions of "MM/DD/YY HH:MM:SS", each part as a
// number; parts that make no date leave it invalid.
COleDateTime ReminderFrom(std::string_view text)
{
    // The bounds check keeps substr from throwing on a short text; a part past the end is read
    // from an empty text.
    auto part = [text](std::size_t at) { return TextToInt(at < text.size() ? text.substr(at, 2) : ""); };
    COleDateTime date;
    // The year has two digits, so "03/15/24 08:30:00" gives 2024, month 3, day 15, and 08:30:00.
    date.SetDateTime(2000 + part(6), part(0), part(3), part(9), part(12), part(15));
    return date;
}

void StoreColumn(int column, std::string_view field, CHardware& r)
{
    const CString value(field);
    switch (column) {
    case 2: r.m_nLiveStat = LiveStateFrom(field); break;
    case 3:
        // An empty column also switches off a reminder the record already had.
        r.m_bReminder = !field.empty();
        r.m_dtReminder = field.empty() ? COleDateTime() : ReminderFrom(field);
        break;
    case 4: r.m_strToDo = value; break;
    case 5: r.m_nType = DeviceTypeFromName(field); break;
    case 6: r.m_strName = value; break;
    case 7: r.m_strIP = value; break;
    case 8: r.m_strUsername = value; break;
    case 9: r.m_strMAC = value; break;
    case 10: r.m_strJack = value; break;
    case 11: r.m_strComment = value; break;
    // Only the exact word "Check" sets a flag; other text clears it.
    case 12: r.m_bDrawSlash = field == kCheck; break;
    case 13: r.m_strSlashText = value; break;
    case 14: r.m_bDrawBackslash = field == kCheck; break;
    case 15: r.m_strBackslashText = value; break;
    case 16: r.m_bDrawDash = field == kCheck; break;
    case 17: r.m_strDashText = value; break;
    case 18: r.m_bDrawPipe = field == kCheck; break;
    case 19: r.m_strPipeText = value; break;
    // Column 1 ends up here, as does a column past the last one.
    default: break;
    }
}

} // namespace

void AppendObjectLine(const CHardware& r, std::string& text)
{
    auto flag = [&text](bool on) {
        if (on)
            text += kCheck;
    };
    text += r.m_tModified.Format("%c").view();
    text += '\t';
    text += LiveStateText(r.m_nLiveStat);
    text += '\t';
    if (r.m_bReminder)
        text += r.m_dtReminder.Format("%c").view();
    text += '\t';
    AppendText(r.m_strToDo, text);
    text += '\t';
    text += GetDeviceTypeName(r.m_nType).view();
    for (const CString* value : {&r.m_strName, &r.m_strIP, &r.m_strUsername, &r.m_strMAC}) {
        text += '\t';
        AppendText(*value, text);
    }
    text += '\t';
    // A marker's jack field holds its marked area, which is not carried.
    if (r.m_nType != HWTYPE_MARKER)
        AppendText(r.m_strJack, text);
    text += '\t';
    AppendText(r.m_strComment, text);
    const std::pair<bool, const CString*> texts[] = {{r.m_bDrawSlash, &r.m_strSlashText},
                                                     {r.m_bDrawBackslash, &r.m_strBackslashText},
                                                     {r.m_bDrawDash, &r.m_strDashText},
                                                     {r.m_bDrawPipe, &r.m_strPipeText}};
    // Each pair fills two columns, the flag and then its text, so these eight TABs complete the 18
    // of a line. The text is written even when its flag is off.
    for (const auto& [drawn, value] : texts) {
        text += '\t';
        flag(drawn);
        text += '\t';
        AppendText(*value, text);
    }
}

bool IsPasteable(std::string_view text)
{
    bool whole = true;
    // ForEachLine takes the lambda by value, so the result has to be captured by reference to
    // reach the return.
    ForEachLine(text, [&whole](std::string_view line) {
        whole = whole && std::count(line.begin(), line.end(), '\t') == kColumns - 1;
    });
    return whole;
}

void ReadObjectLine(std::string_view line, CHardware& record)
{
    int column = 1;
    std::string field;
    for (char ch : line) {
        if (ch == '\t') {
            StoreColumn(column++, field, record);
            field.clear();
        } else if (ch != '\r') {
            field += ch;
        }
    }
    // No TAB follows the last column, so it is stored here: "a\tb" stores "a" as column 1 in the
    // loop and "b" as column 2 now. A shorter line leaves the remaining columns of the record
    // unchanged.
    StoreColumn(column, field, record);
}

} // namespace clipboard_text
