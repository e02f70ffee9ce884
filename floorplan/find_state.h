// What Find keeps in the view between searches: the options last confirmed in
// the Find dialog and where the next search starts.
#pragma once

#include "platform/cstring.h"

// The options of the Find dialog as the view keeps them.
struct FindOptions {
    // Which texts of an object are searched.
    bool m_bFindRecID = true;
    bool m_bFindName = true;
    bool m_bFindIP = true;
    bool m_bFindUsername = true;
    bool m_bFindMAC = true;
    bool m_bFindJack = true;
    bool m_bFindComment = true;
    bool m_bFindSlashText = true;
    bool m_bFindBackslashText = true;
    bool m_bFindDashText = true;
    bool m_bFindPipeText = true;
    bool m_bFindToDo = true;
    // The objects waiting in the Discovered/Misc window take part too.
    bool m_bFindDiscovered = true;
    bool m_bFindWholeWord = false;
    bool m_bFindMatchCase = false;
    // Modes that look at the reminder instead of the texts.
    bool m_bFindReminder = false;
    bool m_bFindReminderDue = false;
};

struct FindState : FindOptions {
    // The index in the record array where the next search starts.
    int m_nFindPos = 0;
    // The previous search's text; another text starts again at the first record.
    CString m_strLastFindText = "< >";
    // Set by the searches that run without showing the dialog.
    bool m_bFindNoDialog = false;
};
