// The Find dialog without its window: the search text and the seventeen
// boxes it exchanges with the view, the rules that grey the boxes a mode does
// not use, and the dialog as Edit > Find runs it.
#pragma once

#include <optional>

#include "floorplan/find_state.h"
#include "platform/cstring.h"

// The controls a mode leaves usable. Reminder Due, "Include Discover/Misc"
// and the two buttons always are.
struct FindControlsEnabled {
    // The search text, whole word, match case and every field but To Do.
    bool fields = true;
    bool toDo = true;
    bool reminder = true;
    friend bool operator==(const FindControlsEnabled&, const FindControlsEnabled&) = default;
};

class FindForm {
public:
    // With Reminder Due ticked only the mode itself is usable; with Reminder
    // ticked the texts and fields are not searched.
    static FindControlsEnabled EnabledControls(bool reminder, bool reminderDue);

    void LoadOptions(const FindOptions& options);
    void StoreOptions(FindOptions& options) const;

    CString m_strFindText;
    bool m_bWholeWord = false;
    bool m_bComment = false;
    bool m_bIP = false;
    bool m_bJack = false;
    bool m_bMAC = false;
    bool m_bName = false;
    bool m_bRecID = false;
    bool m_bUsername = false;
    bool m_bMatchCase = false;
    bool m_bBackslashText = false;
    bool m_bDashText = false;
    bool m_bSlashText = false;
    bool m_bPipeText = false;
    bool m_bReminder = false;
    bool m_bReminderDue = false;
    bool m_bToDo = false;
    bool m_bIncludeDiscovered = false;

    // What was typed into a showing that ended without "Find Next": the next
    // showing starts with it, while searches without the dialog keep the
    // confirmed text.
    std::optional<CString> m_strTypedText;
};

// Edit > Find's dialog. The main frame gives the wx one; until it does, and
// in tests that give none, the dialog counts as cancelled.
class FindDialog {
public:
    virtual ~FindDialog() = default;
    // Shows `form` modally; true for "Find Next", the form then holding what
    // the user chose. Any other close leaves the members as they were and
    // keeps the text typed in m_strTypedText.
    virtual bool Run(FindForm& /*form*/) { return false; }
};
