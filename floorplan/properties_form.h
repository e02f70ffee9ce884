// The Properties dialog of devices without its window: what it shows for one
// device or for several at once, its two lists, what its OK takes from the
// controls, and what it then writes into the records. The wx dialog only
// shows these members and hands the user's choices back.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "floorplan/hardware.h"
#include "platform/ole_date_time.h"

// "<Edit>": a text field, or the kind, left as every record has it.
inline constexpr const char* kEditPlaceholder = "<Edit>";
// The priority entry that keeps every object's priority.
inline constexpr const char* kKeepPriority = " ";

enum CheckState : int { CHECK_OFF = 0, CHECK_ON = 1, CHECK_KEEP = 2 };

// The five check boxes in the order of m_anCheckState.
enum PropertiesCheck : int { CHECK_SLASH, CHECK_BACKSLASH, CHECK_DASH, CHECK_PIPE, CHECK_REMINDER, CHECK_COUNT };

class PropertiesForm {
public:
    // One device with all its values. `now` fills the pickers when the
    // device has no valid reminder.
    static PropertiesForm ForDevice(const CHardware& device, const COleDateTime& now);
    // Several devices: placeholders everywhere, three-state boxes, pickers at now.
    static PropertiesForm ForSeveral(const COleDateTime& now);

    // ---- The dialog's own logic ----
    // What the dialog's opening settles: several devices keep their kinds
    // (m_nType 0), and the kind's text follows the code.
    void OnInitDialog();
    // The kinds in the sorted list's order ("<Edit>" first when several are edited).
    std::vector<CString> DeviceEntries() const;
    // The priorities in the list's order (" " first when several are edited).
    std::vector<CString> PriorityEntries() const;
    // The entries the lists open with, none when no entry fits.
    std::optional<std::size_t> InitialDeviceSelection() const;
    std::optional<std::size_t> InitialPrioritySelection() const;
    // OK: takes the chosen kind, priority and check states. A single device
    // needs a priority; without one nothing is taken and false is returned.
    bool TakeChoices(const CString& deviceEntry, std::optional<std::size_t> priorityIndex,
                     const std::array<int, CHECK_COUNT>& checkStates);
    // With `toNumber` m_nType follows m_strType, else m_strType follows
    // m_nType; a text or code outside the table changes nothing.
    void DeviceTypeText(bool toNumber);
    // The reminder the pickers give: the date picker's day with the time
    // picker's time of day.
    COleDateTime PickedReminder() const;

    // ---- What OK writes ----
    // Every value of the dialog into one device.
    void WriteDevice(CHardware& device, CTime now) const;
    // Only what was touched: kind and priority above 0, texts that are no
    // placeholder, boxes that are not indeterminate.
    void WriteTouched(CHardware& device, CTime now) const;

    CString m_strName;
    CString m_strIP;
    CString m_strJack;
    CString m_strUser;
    CString m_strMAC;
    CString m_strComment;
    CString m_strModified;
    CString m_strRecID;
    CString m_strLiveStat;
    bool m_bDrawSlash = false;
    bool m_bDrawBackslash = false;
    bool m_bDrawDash = false;
    bool m_bDrawPipe = false;
    CString m_strSlashText;
    CString m_strBackslashText;
    CString m_strDashText;
    CString m_strPipeText;
    bool m_bReminder = false;
    COleDateTime m_dtDate;
    COleDateTime m_dtTime;
    CString m_strToDo;

    // The chosen priority: 1 to 5, or 0 to keep it when several are edited.
    int m_nPriority = 0;
    // The priority entry the list opens with.
    CString m_strPriority;
    std::array<int, CHECK_COUNT> m_anCheckState{};
    bool m_bThreeState = false;
    bool m_bMulti = false;
    // The kind as type code; 0 keeps every device's kind.
    int m_nType = 0;
    CString m_strType;
};

// The priority list of the Properties and Label Jack dialogs in its order:
// " " (keep) first when several objects are edited, then "1" to "5".
std::vector<CString> PriorityListEntries(bool several);
// The priority an entry of that list stands for: 1 to 5, 0 for the blank.
// Nothing chosen keeps the priorities of several objects (0) but is refused
// for a single one (nullopt).
std::optional<int> ChosenPriority(std::optional<std::size_t> index, bool several);

// "Active (On)", "Inactive (Off)" or nothing, for the live state.
CString LiveStatText(int liveStat);
// The "%c" form of a record's last change.
CString ModifiedText(CTime modified);
