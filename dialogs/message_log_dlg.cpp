#include "dialogs/message_log_dlg.h"

#include <algorithm>

#include <wx/textctrl.h>

#include "platform/wx/wx_ui_services.h"

namespace {
// Shown until the first entry arrives.
const char* const kStartText = "Start Tarvello Zozi!\n";
} // namespace

CMessageLogDlg::CMessageLogDlg(const MessageLog& log)
    : ModelessFrame("Message logs - Tarvello Zozi!", wxSize(kDefaultWidth, kDefaultHeight)),
      m_log(log)
{
    // No wrapping: one entry is one line, and a long one scrolls sideways.
    m_editLog = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL);
    LogChanged();
}

void CMessageLogDlg::LogChanged()
{
    const auto& entries = m_log.Entries();
    if (entries.empty()) {
        if (!m_showsStartText) {
            m_editLog->ChangeValue(kStartText);
            m_shown.clear();
            m_showsStartText = true;
        }
        return;
    }
    if (m_showsStartText) {
        m_editLog->ChangeValue(wxString());
        m_showsStartText = false;
    }

    // The log only appends entries and drops its oldest ones. The new entries
    // are the fewest for which the log's other entries are the last ones
    // shown; any such count gives the same text.
    const std::size_t total = entries.size();
    std::size_t fresh = 0;
    for (; fresh < total; ++fresh) {
        const std::size_t kept = total - fresh;
        if (kept <= m_shown.size() &&
            std::equal(entries.begin(), entries.begin() + long(kept), m_shown.end() - long(kept)))
            break;
    }
    const std::size_t dropped = m_shown.size() - (total - fresh);

    long removedChars = 0;
    for (std::size_t i = 0; i < dropped; ++i)
        removedChars += long(platform::ToWx(m_shown[i]).length()) + 1;
    if (removedChars > 0)
        m_editLog->Remove(0, removedChars);
    m_shown.erase(m_shown.begin(), m_shown.begin() + long(dropped));

    wxString appended;
    for (std::size_t i = total - fresh; i < total; ++i) {
        appended += platform::ToWx(entries[i]);
        appended += '\n';
        m_shown.push_back(entries[i]);
    }
    if (!appended.empty())
        m_editLog->AppendText(appended);
    ScrollToEnd();
}

void CMessageLogDlg::ShowLog()
{
    ShowModeless();
    ScrollToEnd();
}

void CMessageLogDlg::ScrollToEnd()
{
    m_editLog->ShowPosition(m_editLog->GetLastPosition());
}
