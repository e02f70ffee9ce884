/*
 * Carries device values from records into a form and back. ForDevice or ForSeveral fills the form
 * and lets OnInitDialog settle the kind; the list methods then supply entries and opening
 * selections. TakeChoices must succeed before anything is written, as it sets the priority and the
 * check states. WriteDevice then copies the whole form into one record, while WriteTouched skips
 * whatever still holds its keep value: 0, the placeholder or CHECK_KEEP.
 */
#include "floorplan/properties_form.h"

#include <iterator>

#include "floorplan/sorted_list.h"

namespace {

// One row serves both directions of DeviceTypeText, from code to text and from text to code.
struct KindText {
    int type;
    const char* text;
};

// Jack and Location Marker have no entry: a device cannot become either here.
constexpr KindText kKindTexts[] = {
    {0, kEditPlaceholder}, {HWTYPE_COMPUTER, "Computer"}, {HWTYPE_PRINTER, "Printer"},
    {HWTYPE_LAPTOP, "Laptop"}, {HWTYPE_SWITCH, "Switch"},   {HWTYPE_ROUTER, "Router"},
    {HWTYPE_PHONE, "Phone"},   {HWTYPE_CAMERA, "Camera"},   {HWTYPE_UNKNOWN, "Unknown"},
    {HWTYPE_UPS, "UPS"},       {HWTYPE_CARD, "Card Module"}, {HWTYPE_WIRELESS, "Wireless"},
};

// The order in which the dialog fills the kind list; the list sorts them.
constexpr const char* kKindEntries[] = {"Computer", "Printer", "Laptop", "Router",      "Switch",  "Phone",
                                        "Camera",   "Unknown", "UPS",    "Card Module", "Wireless"};

// Single digits sort as text in the same order as by number, which ChosenPriority relies on when
// it turns a list index into a priority.
constexpr const char* kPriorityEntries[] = {"1", "2", "3", "4", "5"};

bool IsPlaceholder(const CString& text)
{
    return text == kEditPlaceholder;
}

// An empty text is not the placeholder: it is written and clears the field. A text typed as
// exactly "<Edit>" counts as untouched.
void WriteUnlessPlaceholder(CString& field, const CString& text)
{
    if (!IsPlaceholder(text))
        field = text;
}

// Any state other than CHECK_KEEP and CHECK_ON clears the field.
void WriteUnlessKept(bool& field, int state)
{
    if (state != CHECK_KEEP)
        field = state == CHECK_ON;
}

} // namespace

std::vector<CString> PriorityListEntries(bool several)
{
    std::vector<CString> entries(std::begin(kPriorityEntries), std::end(kPriorityEntries));
    if (several)
        entries.emplace_back(kKeepPriority);
    return SortedEntries(std::move(entries));
}

// Index 2 means priority 2 for several objects, whose list is " ", "1", "2", but priority 3 for a
// single one, whose list starts at "1". The index must come from the list built with the same
// `several`.
std::optional<int> ChosenPriority(std::optional<std::size_t> index, bool several)
{
    // A record may hold a priority outside 1..5 (from a file written
    // elsewhere), which selects nothing; a device of priority 0 would never
    // be checked again.
    if (!index)
        return several ? std::optional<int>(0) : std::nullopt;
    // The blank sorts first, so for several objects the index is the priority.
    return several ? int(*index) : int(*index) + 1;
}

CString LiveStatText(int liveStat)
{
    switch (liveStat) {
    case LIVESTAT_ON: return "Active (On)";
    case LIVESTAT_OFF: return "Inactive (Off)";
    default: return {};
    }
}

CString ModifiedText(CTime modified)
{
    return modified.Format("%c");
}

PropertiesForm PropertiesForm::ForDevice(const CHardware& device, const COleDateTime& now)
{
    PropertiesForm form;
    form.m_strRecID.Format("%d", device.m_nRecID);
    form.m_bMulti = false;
    form.m_nType = device.m_nType;
    form.m_strModified = ModifiedText(device.m_tModified);
    form.m_strLiveStat = LiveStatText(device.m_nLiveStat);
    // Only the text for the opening selection is set here; m_nPriority stays 0 until TakeChoices
    // fills it.
    form.m_strPriority.Format("%d", device.m_nPriority);
    form.m_strJack = device.m_strJack;
    form.m_strName = device.m_strName;
    form.m_strIP = device.m_strIP;
    form.m_strMAC = device.m_strMAC;
    form.m_strUser = device.m_strUsername;
    form.m_strComment = device.m_strComment;
    form.m_strSlashText = device.m_strSlashText;
    form.m_strBackslashText = device.m_strBackslashText;
    form.m_strDashText = device.m_strDashText;
    form.m_strPipeText = device.m_strPipeText;
    form.m_strToDo = device.m_strToDo;
    form.m_bDrawSlash = device.m_bDrawSlash;
    form.m_bDrawBackslash = device.m_bDrawBackslash;
    form.m_bDrawDash = device.m_bDrawDash;
    form.m_bDrawPipe = device.m_bDrawPipe;
    form.m_bReminder = device.m_bReminder;
    form.m_bThreeState = false;
    // A reminder date that is null, invalid or out of range never reaches the pickers.
    const COleDateTime& reminder = device.m_dtReminder;
    // The status is tested before the year is read. A device whose Reminder box is off also gets
    // now, even if it still stores a valid date.
    if (device.m_bReminder && reminder.GetStatus() == COleDateTime::valid && reminder.GetYear() >= 0) {
        // The date picker gets midnight of the day and the time picker the full value: for a
        // reminder at 14:30, PickedReminder later joins that day with 14:30:00.
        form.m_dtDate = COleDateTime(reminder.GetYear(), reminder.GetMonth(), reminder.GetDay(), 0, 0, 0);
        form.m_dtTime = reminder;
    } else {
        form.m_dtDate = now;
        form.m_dtTime = now;
    }
    // Comes after m_nType is set, because the kind's text is derived from it. A kind outside the
    // table leaves m_strType empty.
    form.OnInitDialog();
    return form;
}

// The result describes no particular device. Record id, last change and live state stay empty, and
// the check states stay CHECK_OFF until TakeChoices replaces them.
PropertiesForm PropertiesForm::ForSeveral(const COleDateTime& now)
{
    PropertiesForm form;
    form.m_bMulti = true;
    form.m_strPriority = kKeepPriority;
    form.m_nPriority = 0;
    for (CString* text : {&form.m_strName, &form.m_strJack, &form.m_strIP, &form.m_strMAC, &form.m_strUser,
                          &form.m_strComment, &form.m_strSlashText, &form.m_strBackslashText,
                          &form.m_strDashText, &form.m_strPipeText, &form.m_strToDo, &form.m_strType})
        *text = kEditPlaceholder;
    form.m_dtDate = now;
    form.m_dtTime = now;
    form.m_bThreeState = true;
    form.OnInitDialog();
    return form;
}

void PropertiesForm::OnInitDialog()
{
    // Code 0 belongs to the placeholder's row, so the call below turns the kind's text into
    // "<Edit>".
    if (m_bMulti)
        m_nType = 0;
    DeviceTypeText(false);
}

// The placeholder is offered only for several devices; a single one has to name a real kind or
// keep its own.
std::vector<CString> PropertiesForm::DeviceEntries() const
{
    std::vector<CString> entries(std::begin(kKindEntries), std::end(kKindEntries));
    if (m_bMulti)
        entries.emplace_back(kEditPlaceholder);
    return SortedEntries(std::move(entries));
}

std::vector<CString> PropertiesForm::PriorityEntries() const
{
    return PriorityListEntries(m_bMulti);
}

// Empty text is turned away before the prefix search, since every entry begins with the empty
// string.
std::optional<std::size_t> PropertiesForm::InitialDeviceSelection() const
{
    // A kind outside the table selects nothing, so that OK keeps it.
    if (m_strType.IsEmpty())
        return std::nullopt;
    return FindEntryWithPrefix(DeviceEntries(), m_strType);
}

// A stored priority such as 7 has no entry and selects nothing; for a single device OK is then
// refused until the user picks one.
std::optional<std::size_t> PropertiesForm::InitialPrioritySelection() const
{
    return FindEntryWithPrefix(PriorityEntries(), m_strPriority);
}

bool PropertiesForm::TakeChoices(const CString& deviceEntry, std::optional<std::size_t> priorityIndex,
                                 const std::array<int, CHECK_COUNT>& checkStates)
{
    // Checked before any member is assigned, so a refused OK leaves the form as it was.
    const auto priority = ChosenPriority(priorityIndex, m_bMulti);
    if (!priority)
        return false;
    m_strType = deviceEntry;
    // Reads the m_strType just assigned. An entry outside the table leaves m_nType alone, and the
    // device keeps its kind.
    DeviceTypeText(true);
    m_nPriority = *priority;
    // These states matter to WriteTouched only. WriteDevice reads the separate bool members, which
    // this method does not set.
    m_anCheckState = checkStates;
    return true;
}

// The first matching row ends the search. Falling through without a match leaves both members
// unchanged, which is how a kind without a row survives the dialog.
void PropertiesForm::DeviceTypeText(bool toNumber)
{
    for (const auto& kind : kKindTexts) {
        if (toNumber && m_strType == kind.text) {
            m_nType = kind.type;
            return;
        }
        if (!toNumber && m_nType == kind.type) {
            m_strType = kind.text;
            return;
        }
    }
}

// The date picker's own time and the time picker's own day are ignored.
COleDateTime PropertiesForm::PickedReminder() const
{
    return COleDateTime(m_dtDate.GetYear(), m_dtDate.GetMonth(), m_dtDate.GetDay(), m_dtTime.GetHour(),
                        m_dtTime.GetMinute(), m_dtTime.GetSecond());
}

// Writes without comparing, so each member must hold its final value by now, including m_nPriority
// from TakeChoices.
void PropertiesForm::WriteDevice(CHardware& device, CTime now) const
{
    device.m_nType = m_nType;
    device.m_nPriority = m_nPriority;
    device.m_strName = m_strName;
    device.m_strJack = m_strJack;
    device.m_strIP = m_strIP;
    device.m_strMAC = m_strMAC;
    device.m_strUsername = m_strUser;
    device.m_strComment = m_strComment;
    device.m_strSlashText = m_strSlashText;
    device.m_strBackslashText = m_strBackslashText;
    device.m_strDashText = m_strDashText;
    device.m_strPipeText = m_strPipeText;
    device.m_strToDo = m_strToDo;
    device.m_bDrawSlash = m_bDrawSlash;
    device.m_bDrawBackslash = m_bDrawBackslash;
    device.m_bDrawDash = m_bDrawDash;
    device.m_bDrawPipe = m_bDrawPipe;
    device.m_bReminder = m_bReminder;
    // Written even when the Reminder box is off; the stored date then becomes whatever the pickers
    // hold.
    device.m_dtReminder = PickedReminder();
    device.m_tModified = now;
}

// Meant to be run with one form on each selected device: it is const and changes only the record
// passed in.
void PropertiesForm::WriteTouched(CHardware& device, CTime now) const
{
    // 0 stands for the "<Edit>" kind, so devices of different kinds keep them.
    if (m_nType > 0)
        device.m_nType = m_nType;
    // 0 is the blank entry or no selection, and each device keeps its own priority.
    if (m_nPriority > 0)
        device.m_nPriority = m_nPriority;
    WriteUnlessPlaceholder(device.m_strName, m_strName);
    WriteUnlessPlaceholder(device.m_strJack, m_strJack);
    WriteUnlessPlaceholder(device.m_strIP, m_strIP);
    WriteUnlessPlaceholder(device.m_strMAC, m_strMAC);
    WriteUnlessPlaceholder(device.m_strUsername, m_strUser);
    WriteUnlessPlaceholder(device.m_strComment, m_strComment);
    WriteUnlessPlaceholder(device.m_strSlashText, m_strSlashText);
    WriteUnlessPlaceholder(device.m_strBackslashText, m_strBackslashText);
    WriteUnlessPlaceholder(device.m_strDashText, m_strDashText);
    WriteUnlessPlaceholder(device.m_strPipeText, m_strPipeText);
    WriteUnlessKept(device.m_bDrawSlash, m_anCheckState[CHECK_SLASH]);
    WriteUnlessKept(device.m_bDrawBackslash, m_anCheckState[CHECK_BACKSLASH]);
    WriteUnlessKept(device.m_bDrawDash, m_anCheckState[CHECK_DASH]);
    WriteUnlessKept(device.m_bDrawPipe, m_anCheckState[CHECK_PIPE]);
    WriteUnlessKept(device.m_bReminder, m_anCheckState[CHECK_REMINDER]);
    // The reminder's date and To Do change only with a checked Reminder box.
    if (m_anCheckState[CHECK_REMINDER] == CHECK_ON) {
        device.m_dtReminder = PickedReminder();
        WriteUnlessPlaceholder(device.m_strToDo, m_strToDo);
    }
    // The time is stamped even when every field was kept.
    device.m_tModified = now;
}
