// Keeps count of the modal dialogs and message boxes open now. Each runs an
// event loop of its own that only an answer ends, so the end of a session
// must know whether one is open, and must not let a new one wait for a user
// who has gone.
#pragma once

#include <wx/defs.h>
#include <wx/modalhook.h>

class ModalDialogs final : public wxModalDialogHook {
public:
    ModalDialogs() { Register(); }

    bool AnyOpen() const { return m_open > 0; }
    // From now on a dialog is not shown: it is answered with Cancel at once.
    void AnswerAtOnce() { m_answerAtOnce = true; }

protected:
    int Enter(wxDialog*) override
    {
        if (m_answerAtOnce)
            return wxID_CANCEL;
        ++m_open;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { --m_open; }

private:
    int m_open = 0;
    bool m_answerAtOnce = false;
};
