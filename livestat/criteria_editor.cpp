/*
 * Keeps a display copy of one kind's twelve criteria rows and passes each change on to the
 * records. SelectKind sets the kind and LoadRows fills the rows from the records; the Choose,
 * SetCheck and LeaveEdit calls then change the row and write through SetCriteriaField, which finds
 * the record again by kind and row. A separate copy of the edit texts, m_focusText, decides
 * whether leaving an edit is a change at all. The free functions supply what depends on the
 * command's name alone: the controls it uses and its example.
 */
#include "livestat/criteria_editor.h"

#include <algorithm>

namespace {

// KindOfItem reads exactly this many characters back from the end of an item, so the number must
// stay last and be padded to this width.
constexpr int kKindItemNumberWidth = 5;
// The blanks keep the type number out of sight in the narrow list.
constexpr int kKindItemBlanks = 40;
// Field numbers as the switch in SetCriteriaField takes them; 1 and 4 have no constant here
// because they come from the CriteriaEdit values.
constexpr int kFieldCommand = 0;
constexpr int kFieldDelimiter = 2;
constexpr int kFieldPosition = 3;
constexpr int kFieldFlag = 5;
constexpr int kFieldCondition = 6;
// Rows from this one on have a flag to show; ResetToDefault sets the flag from the same row
// number.
constexpr int kFirstFlagRow = 7;

// The jack-only command is not in this table; CommandItems adds it for row 0 of a jack.
const char* const kLiveStateCommands[] = {kCmdDoNothing, kCmdPing,     kCmdSearchTextFile,
                                          kCmdSearchForFile, kCmdRegistry, kCmdSnmpGet};
const char* const kFieldCommands[] = {kCmdDoNothing,     kCmdNsLookup,  kCmdNsLookupReverse,
                                      kCmdSearchTextFile, kCmdSearchForFile, kCmdRegistry,
                                      kCmdSetValue,      kCmdWhosLogon, kCmdSnmpGet};

// The first item that begins with `text`, letter case aside, as a sorted
// list selects by text.
int FirstItemBeginningWith(const std::vector<CString>& items, const CString& text)
{
    // The lists are sorted, so a shorter name comes before the longer one it begins: in Off, On,
    // On/Off the text "On" selects index 1, not 2. An empty text matches the first item.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Left(text.GetLength()).CompareNoCase(text.view()) == 0)
            return int(i);
    return -1;
}

// Needs the whole text to be equal, where the search above takes a beginning. It serves texts just
// chosen, not texts loaded from a record.
int ItemIndex(const std::vector<CString>& items, const CString& text)
{
    auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : int(it - items.begin());
}

CriteriaExampleLine Line(const char* command, const char* argument, const char* delimiter,
                         const char* position, const char* search, const char* explanation)
{
    return {command, argument, delimiter, position, search, "On", explanation};
}

} // namespace

// Names are compared exactly, letter case included. "Do Nothing" gives a value with all controls
// off, which differs from nullopt: the first switches the controls off, the second leaves them
// alone.
std::optional<CriteriaRowEnabling> CriteriaEnablingFor(std::string_view command)
{
    //                       argument delimiter search check condition
    if (command == kCmdDoNothing)
        return CriteriaRowEnabling{false, false, false, false, false};
    if (command == kCmdPing)
        return CriteriaRowEnabling{true, false, false, false, true};
    if (command == kCmdSearchTextFile || command == kCmdSearchForFile || command == kCmdSnmpGet)
        return CriteriaRowEnabling{true, true, true, true, true};
    if (command == kCmdRegistry)
        return CriteriaRowEnabling{true, false, true, true, true};
    // The argument is off because ChooseCommand fills it in itself for this command.
    if (command == kCmdWhosLogon)
        return CriteriaRowEnabling{false, false, false, true, true};
    if (command == kCmdNsLookup || command == kCmdNsLookupReverse || command == kCmdSetValue)
        return CriteriaRowEnabling{true, false, false, true, true};
    if (command == kCmdMatchToJack)
        return CriteriaRowEnabling{false, false, false, false, true};
    return std::nullopt;
}

std::optional<CriteriaExample> CriteriaExampleFor(std::string_view command)
{
    // The view need not end in a NUL, so a CString copy supplies the C string. `c` points into
    // `name` and is used only while `name` lives; the example lines hold CStrings of their own.
    const CString name(command);
    const char* const c = name.c_str();
    CriteriaExample example;
    // An empty example rather than nullopt, so choosing "Do Nothing" clears the example shown
    // before. In the branches below, a line that is not set stays empty: Ping has no field line,
    // and the two lookups have no live-state line.
    if (command == kCmdDoNothing)
        return example;
    if (command == kCmdPing) {
        example.hint = "<Name> <IPAddress>";
        example.liveState = Line(c, "$tlN $tlI", "", "", "",
                                 "Ping using 'Name' field, if not successful, use 'IP Address' field. "
                                 "If successful set Live Stat to On");
    } else if (command == kCmdSearchTextFile) {
        example.hint = "<Filename>";
        example.liveState = Line(c, "C:\\Temp\\Text.txt", "", "", "$tlN",
                                 "Search in the file line by line that matches the 'Name' field entry. "
                                 "If match is found, set LS Indicator to On");
        example.field = Line(c, "C:\\Temp\\Text.txt", ",", "2", "$tlN",
                             "If LS Indicator is On for this device, search in the file. If found a "
                             "match, extract the 2nd field of the line and assigns it to the field");
    } else if (command == kCmdSearchForFile) {
        example.hint = "<Folder Path>\\<*|*.txt|..>";
        example.liveState = Line(c, "C:\\Temp\\*", "", "", "$tlU",
                                 "Search all files in the Temp folder for a filename that matches the "
                                 "'Username' field entry. If match is found, set LS Indicator to On");
        example.field = Line(c, "C:\\Temp\\*", "", "", "$tlU",
                             "If device is On, search the Temp folder for a filename that matches the "
                             "'Username' field entry. If found, the filename is assigned to the field");
    } else if (command == kCmdRegistry) {
        example.hint = "\\\\<Hostname>\\<Key>\\..\\<Valuename>";
        const char* const key = "\\\\$tlN\\hkey_current_user\\printers\\DeviceOLD";
        example.liveState = Line(c, key, "", "", "DeskJet",
                                 "Connects remotely to each computer and gets the registry value. If "
                                 "value matches the word 'DeskJet', sets the LS Indicator to On");
        example.field = Line(c, key, "", "", "DeskJet",
                             "If LS Indicator is On for this device, connects remotely and gets the "
                             "registry value. If value matches 'DeskJet', the value is assigned to the field");
    } else if (command == kCmdWhosLogon) {
        example.field = Line(c, "$tlN $tlI", "", "", "",
                             "If device is On, get the username that is logon to that remote computer "
                             "using 'Name' field first then the 'IP' field");
    } else if (command == kCmdSnmpGet) {
        example.hint = "<hname|IP> <cmty> <oid>";
        const char* const get = "$tlI mirlac 1.3.5.2.1.1";
        example.liveState = Line(c, get, "", "", "",
                                 "'IP Address' field, Community name=mirlac, oid=1.3.5.2.1.1. If match is "
                                 "found, sets LS Indicator to On");
        example.field = Line(c, get, "", "", "",
                             "If device is On, get the value from the remote host SNMP agent. If found a "
                             "match (blank is consider a match), assigns it to the field");
    } else if (command == kCmdNsLookup) {
        example.hint = "<Hostname>";
        example.field = Line(c, "$tlN", "", "", "",
                             "If LS Indicator is On for this device, performs a Hostname-to-IP Address "
                             "lookup using the entry in the 'Name' field. The result is assigned to the field");
    } else if (command == kCmdNsLookupReverse) {
        example.hint = "<IP Address>";
        example.field = Line(c, "$tlI", "", "", "",
                             "If LS Indicator is On for this device, performs an IP-to-Hostname lookup "
                             "using the entry in the 'IP Address' field. The result is assigned to the field");
    } else if (command == kCmdSetValue) {
        example.hint = "<Value>";
        example.field = Line(c, "Hello", "", "", "",
                             "If device is On, set the property field to the value 'Hello'");
    } else if (command == kCmdMatchToJack) {
        example.liveState = Line(c, "", "", "", "",
                                 "If the device Jack # field matches other devices 'to Jack' field, set "
                                 "Live stat to On");
    } else {
        return std::nullopt;
    }
    return example;
}

void SortAsListShows(std::vector<CString>& items)
{
    // Stable, so items that differ only in letter case keep the order they were added in.
    std::stable_sort(items.begin(), items.end(),
                     [](const CString& a, const CString& b) { return a.CompareNoCase(b.view()) < 0; });
}

// Holds a reference to the caller's array, which must outlive the editor. The rows are loaded
// here, so Row() is usable at once.
CriteriaEditor::CriteriaEditor(RecordArray& records) : m_records(records)
{
    SelectKind(HWTYPE_COMPUTER);
}

const std::vector<CString>& CriteriaEditor::KindItems()
{
    // Built once, on the first call, and shared by all editors. Sorting goes by name, so an item's
    // index says nothing about its kind; KindOfItem must be used to get it.
    static const std::vector<CString> items = [] {
        std::vector<CString> made;
        for (int kind = HWTYPE_JACK; kind <= HWTYPE_WIRELESS; ++kind) {
            CString number;
            number.Format("%*d", kKindItemNumberWidth, kind);
            made.push_back(GetDeviceTypeName(kind) + CString(' ', kKindItemBlanks) + number);
        }
        SortAsListShows(made);
        return made;
    }();
    return items;
}

int CriteriaEditor::KindOfItem(const CString& item)
{
    // For kind 12 the last five characters are three blanks and "12"; the blanks are trimmed
    // before the number is read.
    CString number = item.Right(kKindItemNumberWidth);
    return TextToInt(number.TrimLeft().view());
}

std::vector<CString> CriteriaEditor::CommandItems(int row) const
{
    std::vector<CString> items;
    // Row 0 is the live state and has its own commands; the other rows share one list. The result
    // depends on m_kind, so indexes into it are worth nothing after SelectKind.
    if (row == 0) {
        items.assign(std::begin(kLiveStateCommands), std::end(kLiveStateCommands));
        if (m_kind == HWTYPE_JACK)
            items.emplace_back(kCmdMatchToJack);
    } else {
        items.assign(std::begin(kFieldCommands), std::end(kFieldCommands));
    }
    SortAsListShows(items);
    return items;
}

std::vector<CString> CriteriaEditor::ConditionItems(int row)
{
    std::vector<CString> items{"On", "Off"};
    // The live-state row decides On or Off itself, so it has no choice for both.
    if (row != 0)
        items.emplace_back("On/Off");
    SortAsListShows(items);
    return items;
}

// The example of the last chosen command stays when the kind changes. A kind outside the range of
// FindCriteria gives rows without records.
void CriteriaEditor::SelectKind(int kind)
{
    m_kind = kind;
    LoadRows();
}

void CriteriaEditor::LoadRows()
{
    for (int r = 0; r < CRITERIA_ROWS; ++r) {
        CriteriaRow& row = m_rows[std::size_t(r)];
        // Saved before the row is wiped, for a record whose command text is unknown: its controls
        // then stay as they were. A row without a record does not get them back and ends with all
        // controls off.
        const CriteriaRowEnabling before = row.enabled;
        row = CriteriaRow{};
        // A jack's fields other than to Jack/# and Comment come from the
        // devices plugged into it, not from commands.
        row.commandListEnabled = m_kind != HWTYPE_JACK || r == 0 || r == 5 || r == 6;
        // What is shown is the record the checks use and the writes reach:
        // the first of its type.
        const CHardware* record = FindCriteria(m_records, m_kind, r);
        if (!record) {
            row.commandListEnabled = false;
            continue;
        }
        row.hasRecord = true;
        row.argument = record->m_strIP;
        row.search = record->m_strMAC;
        // Row 0 shows no delimiter or position, in line with ChooseCommand, which clears both in
        // the record. In other rows a position of 0 is shown as an empty text.
        if (r > 0) {
            row.delimiter = record->m_strUsername;
            if (record->m_nLiveStat > 0)
                row.fieldPosition.Format("%d", record->m_nLiveStat);
        }
        if (r >= kFirstFlagRow)
            row.check = record->m_bReminder;
        row.command = record->m_strName;
        // The list selection ignores letter case and accepts a beginning, but the enabling below
        // needs the exact name. A stored "ping" therefore selects Ping while the controls keep
        // their earlier state.
        row.commandItem = FirstItemBeginningWith(CommandItems(r), record->m_strName);
        row.condition = record->m_strComment;
        row.conditionItem = FirstItemBeginningWith(ConditionItems(r), record->m_strComment);
        row.enabled = CriteriaEnablingFor(record->m_strName.view()).value_or(before);
    }
    // The loaded texts become the base for LeaveEdit, so leaving an untouched edit writes nothing.
    // Their order must follow the CriteriaEdit values, since FocusText indexes by them.
    for (int r = 0; r < CRITERIA_ROWS; ++r) {
        const CriteriaRow& row = m_rows[std::size_t(r)];
        m_focusText[std::size_t(r)] = {row.argument, row.delimiter, row.fieldPosition, row.search};
    }
}

CString& CriteriaEditor::EditText(CriteriaRow& row, CriteriaEdit edit)
{
    switch (edit) {
    case CriteriaEdit::Argument: return row.argument;
    case CriteriaEdit::Delimiter: return row.delimiter;
    case CriteriaEdit::FieldPosition: return row.fieldPosition;
    // Leaves the switch so that the return below serves as the end of every path.
    case CriteriaEdit::Search: break;
    }
    return row.search;
}

CString& CriteriaEditor::FocusText(int row, CriteriaEdit edit)
{
    // CriteriaEdit starts at 1 and the array at 0, so Search (4) is index 3. A row or edit out of
    // range throws std::out_of_range.
    return m_focusText.at(std::size_t(row)).at(std::size_t(int(edit) - 1));
}

void CriteriaEditor::ChooseCommand(int r, const CString& command)
{
    CriteriaRow& row = m_rows.at(std::size_t(r));
    // An unknown text changes neither the controls nor the example, but it is still shown and
    // written as the command.
    if (auto enabled = CriteriaEnablingFor(command.view()))
        row.enabled = *enabled;
    if (auto example = CriteriaExampleFor(command.view()))
        m_example = *example;
    row.command = command;
    row.commandItem = ItemIndex(CommandItems(r), command);
    SetCriteriaField(r, kFieldCommand, command);
    // Writes to the record only: LoadRows leaves these two texts empty for row 0, so the row has
    // nothing to update.
    if (r == 0) {
        SetCriteriaField(r, kFieldDelimiter, "");
        SetCriteriaField(r, kFieldPosition, "0");
    }
    // The argument goes to three places: the record, the row shown and the text LeaveEdit compares
    // with. Without the last, leaving the edit with this same text would count as a change and
    // write it again.
    if (command == kCmdWhosLogon) {
        SetCriteriaField(r, int(CriteriaEdit::Argument), kWhosLogonArgument);
        row.argument = kWhosLogonArgument;
        FocusText(r, CriteriaEdit::Argument) = kWhosLogonArgument;
    }
}

void CriteriaEditor::ChooseCondition(int r, const CString& condition)
{
    CriteriaRow& row = m_rows.at(std::size_t(r));
    row.condition = condition;
    row.conditionItem = ItemIndex(ConditionItems(r), condition);
    // The row above changes even when the kind has no record for it; the write then does nothing.
    SetCriteriaField(r, kFieldCondition, condition);
}

void CriteriaEditor::SetCheck(int r, bool checked)
{
    m_rows.at(std::size_t(r)).check = checked;
    // The flag travels as text because SetCriteriaField has one text parameter for all fields.
    SetCriteriaField(r, kFieldFlag, checked ? "T" : "F");
}

void CriteriaEditor::EnterEdit(int r, CriteriaEdit edit, const CString& text)
{
    FocusText(r, edit) = text;
}

void CriteriaEditor::LeaveEdit(int r, CriteriaEdit edit, const CString& text)
{
    // The row takes the text before the comparison, so it always shows what the edit held. For the
    // position this is the raw text, while the record gets the number read from it.
    EditText(m_rows.at(std::size_t(r)), edit) = text;
    CString& focusText = FocusText(r, edit);
    if (text == focusText)
        return;
    // Updated before the write, so leaving again with the same text does not write twice. A
    // needless write would also clear the text-file times of the kind's objects.
    focusText = text;
    SetCriteriaField(r, int(edit), text);
}

void CriteriaEditor::ResetAll()
{
    // The result can be ignored: with resetOnly true nothing is appended, so it cannot fail. The
    // rows are copies and must be loaded again to show the defaults.
    BuildDefaultCriteria(m_records, true);
    LoadRows();
}

void CriteriaEditor::SetCriteriaField(int row, int field, const CString& text)
{
    // Looked up before anything changes, so without a record the times stay as well.
    CHardware* record = FindCriteria(m_records, m_kind, row);
    if (!record)
        return;
    // Only the floor objects of the kind: those waiting in the
    // Discovered/Misc window keep their times.
    for (const auto& object : m_records) {
        if (object->m_nType != m_kind)
            continue;
        // Times are cleared for all rows, not just `row`. A flag change starts at index 7, as rows
        // before that have no flag, and keeps the times of the earlier ones.
        const std::size_t first = field == kFieldFlag ? kFirstFlagRow : 0;
        for (std::size_t i = first; i < object->m_tRowFile.size(); ++i)
            object->m_tRowFile[i] = CTime();
    }
    switch (field) {
    case 0: record->m_strName = text; break;
    case 1: record->m_strIP = text; break;
    case 2: record->m_strUsername = text; break;
    case 3: record->m_nLiveStat = TextToInt(text.view()); break;
    case 4: record->m_strMAC = text; break;
    // Exactly "T" sets the flag; every other text clears it.
    case 5: record->m_bReminder = text == "T"; break;
    case 6: record->m_strComment = text; break;
    default: break;
    }
}
