// The Message logs window: the document's log as read-only text, one entry a
// line, always scrolled to the newest entry. It lives hidden from start-up, so
// showing it shows everything logged so far.
#pragma once

#include <deque>


#include "dialogs/modeless_frame.h"
#include "floorplan/message_log.h"

class wxTextCtrl;

class CMessageLogDlg final : public ModelessFrame {
public:
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 320;

    explicit CMessageLogDlg(const MessageLog& log);

    // The log changed: the window drops the entries the log dropped, appends
    // the new ones and scrolls to the end.
    void LogChanged();
    // View > Message logs: a minimized window comes back, a hidden one shows,
    // and either is brought to the top.
    void ShowLog();

    wxTextCtrl& LogText() const { return *m_editLog; }

private:
    void ScrollToEnd();

    const MessageLog& m_log;
    wxTextCtrl* m_editLog = nullptr; // owned by wx
    // The entries the control shows, so that it is updated by its first lines
    // and its end only; counts never come from the control.
    std::deque<CString> m_shown;
    bool m_showsStartText = false;
};
