/*
 * Tracks which watched edit is active and runs its leave action on focus loss or on Flush. Find
 * looks the entry up anew at each event, because a later Watch may move the vector's elements.
 * Stop silences every path.
 */
#include "dialogs/pending_edit.h"

#include <wx/textctrl.h>

void PendingEdit::Watch(wxTextCtrl* edit, Action enter, Action leave)
{
    m_edits.push_back({edit, std::move(enter), std::move(leave)});
    edit->Bind(wxEVT_SET_FOCUS, [this, edit](wxFocusEvent& event) {
        event.Skip();
        Watched* watched = Find(edit);
        if (m_stopped || !watched)
            return;
        // If B's gain arrives before A's loss, A is flushed here; A's late loss then finds B
        // active and is ignored, so A is not written twice.
        if (m_active && m_active != edit)
            Flush();
        m_active = edit;
        if (watched->enter)
            watched->enter();
    });
    edit->Bind(wxEVT_KILL_FOCUS, [this, edit](wxFocusEvent& event) {
        event.Skip();
        Watched* watched = Find(edit);
        if (m_stopped || !watched || (m_active && m_active != edit))
            return;
        Leave(*watched);
    });
}

PendingEdit::Watched* PendingEdit::Find(const void* window)
{
    for (Watched& watched : m_edits)
        if (watched.edit == window)
            return &watched;
    return nullptr;
}

void PendingEdit::Leave(Watched& watched)
{
    m_active = nullptr;
    watched.leave();
}

void PendingEdit::Flush()
{
    if (m_stopped)
        return;
    // The focus may have come without its event (the edit that has it when
    // the dialog opens), so the focus itself counts too.
    Watched* watched = m_active ? Find(m_active) : Find(wxWindow::FindFocus());
    if (watched)
        Leave(*watched);
}
