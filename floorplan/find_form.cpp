/*
 * Works out which controls a search mode leaves usable and copies the boxes between the form and
 * the stored options. LoadOptions and StoreOptions mirror each other line by line: a box added to
 * one but not the other would lose its setting on the way in or out.
 */
#include "floorplan/find_form.h"

FindControlsEnabled FindForm::EnabledControls(bool reminder, bool reminderDue)
{
    // Tested first, so Reminder Due wins when both boxes are ticked.
    if (reminderDue)
        return {false, false, false};
    if (reminder)
        return {false, false, true};
    // Neither mode is on, so the struct's defaults leave everything usable.
    return {};
}

void FindForm::LoadOptions(const FindOptions& options)
{
    // Only the boxes are overwritten; the search text and any typed text kept from an earlier
    // showing stay as they are.
    m_bRecID = options.m_bFindRecID;
    m_bName = options.m_bFindName;
    m_bIP = options.m_bFindIP;
    m_bUsername = options.m_bFindUsername;
    m_bMAC = options.m_bFindMAC;
    m_bJack = options.m_bFindJack;
    m_bComment = options.m_bFindComment;
    m_bSlashText = options.m_bFindSlashText;
    m_bBackslashText = options.m_bFindBackslashText;
    m_bDashText = options.m_bFindDashText;
    m_bPipeText = options.m_bFindPipeText;
    m_bToDo = options.m_bFindToDo;
    m_bIncludeDiscovered = options.m_bFindDiscovered;
    m_bWholeWord = options.m_bFindWholeWord;
    m_bMatchCase = options.m_bFindMatchCase;
    m_bReminder = options.m_bFindReminder;
    m_bReminderDue = options.m_bFindReminderDue;
}

void FindForm::StoreOptions(FindOptions& options) const
{
    options.m_bFindRecID = m_bRecID;
    options.m_bFindName = m_bName;
    options.m_bFindIP = m_bIP;
    options.m_bFindUsername = m_bUsername;
    options.m_bFindMAC = m_bMAC;
    options.m_bFindJack = m_bJack;
    options.m_bFindComment = m_bComment;
    options.m_bFindSlashText = m_bSlashText;
    options.m_bFindBackslashText = m_bBackslashText;
    options.m_bFindDashText = m_bDashText;
    options.m_bFindPipeText = m_bPipeText;
    options.m_bFindToDo = m_bToDo;
    options.m_bFindDiscovered = m_bIncludeDiscovered;
    options.m_bFindWholeWord = m_bWholeWord;
    options.m_bFindMatchCase = m_bMatchCase;
    options.m_bFindReminder = m_bReminder;
    options.m_bFindReminderDue = m_bReminderDue;
}
