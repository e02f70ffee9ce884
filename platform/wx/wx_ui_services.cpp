#include "platform/wx/wx_ui_services.h"

#include <functional>

#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/strconv.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace platform {

class WxUiServices::Timer final : public wxTimer {
public:
    Timer(int id, TimerHandler& handler) : m_id(id), m_handler(handler) {}
    void Notify() override { m_handler(m_id); }

private:
    int m_id;
    TimerHandler& m_handler;
};

WxUiServices::WxUiServices(wxWindow* window, TimerHandler onTimer)
    : m_window(window), m_onTimer(std::move(onTimer))
{
}

WxUiServices::~WxUiServices() = default;

bool WxUiServices::SetTimer(int id, int periodMs)
{
    auto& timer = m_timers[id];
    if (!timer)
        timer = std::make_unique<Timer>(id, m_onTimer);
    return timer->Start(periodMs > 0 ? periodMs : 1);
}

void WxUiServices::KillTimer(int id)
{
    auto it = m_timers.find(id);
    if (it != m_timers.end())
        it->second->Stop();
}

MessageAnswer WxUiServices::ShowMessage(const CString& text, MessageButtons buttons,
                                        MessageIcon icon)
{
    long style = 0;
    switch (buttons) {
    case MessageButtons::Ok: style = wxOK; break;
    case MessageButtons::OkCancel: style = wxOK | wxCANCEL; break;
    case MessageButtons::YesNo: style = wxYES_NO; break;
    case MessageButtons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
    }
    switch (icon) {
    case MessageIcon::None: break;
    case MessageIcon::Stop: style |= wxICON_ERROR; break;
    case MessageIcon::Question: style |= wxICON_QUESTION; break;
    case MessageIcon::Warning: style |= wxICON_WARNING; break;
    case MessageIcon::Information: style |= wxICON_INFORMATION; break;
    }
    wxMessageDialog dialog(m_window, ToWx(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), style);
    switch (dialog.ShowModal()) {
    case wxID_YES: return MessageAnswer::Yes;
    case wxID_NO: return MessageAnswer::No;
    case wxID_CANCEL: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}

void WxUiServices::RequestRedraw()
{
    if (m_window)
        m_window->Refresh(false);
}

ClientSize WxUiServices::GetClientSize() const
{
    if (!m_window)
        return {};
    wxSize size = m_window->GetClientSize();
    return {size.GetWidth(), size.GetHeight()};
}

void WxUiServices::SetStatusText(const CString& text)
{
    // A frame without a status bar has nowhere to show it; wx would assert.
    auto* frame = wxDynamicCast(wxGetTopLevelParent(m_window), wxFrame);
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(ToWx(text));
}

void WxUiServices::SetWindowTitle(const CString& title)
{
    if (auto* top = wxGetTopLevelParent(m_window))
        top->SetLabel(ToWx(title));
}

void WxUiServices::MessageLogChanged()
{
    if (m_onMessageLog)
        m_onMessageLog();
}

CString WxUiServices::GetWindowTitle() const
{
    auto* top = m_window ? wxGetTopLevelParent(m_window) : nullptr;
    return top ? FromWx(top->GetLabel()) : CString();
}

void WxUiServices::FlashWindow()
{
    auto* top = m_window ? wxDynamicCast(wxGetTopLevelParent(m_window), wxTopLevelWindow) : nullptr;
    if (top)
        top->RequestUserAttention(wxUSER_ATTENTION_INFO);
}

void WxUiServices::ProcessPendingEvents()
{
    // Paint and timers only: a click or key that changes records must not run
    // while the caller waits for the workers to leave them.
    if (auto* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_TIMER);
}

void WxUiServices::SetBusyCursor(bool busy)
{
    if (busy)
        wxBeginBusyCursor();
    else if (wxIsBusy())
        wxEndBusyCursor();
}

std::optional<std::filesystem::path> WxUiServices::ChooseFileToSave(const CString& suggestedName)
{
    wxFileDialog dialog(m_window, wxString(), wxString(), ToWx(suggestedName),
                        "Tarvello Files (*.tl)|*.tl|All files|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    std::filesystem::path path(dialog.GetPath().utf8_string());
    if (!path.has_extension())
        path += ".tl";
    return path;
}

CString WxUiServices::GetClipboardText()
{
    wxClipboardLocker locker;
    if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return {};
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return {};
    return FromWx(data.GetText());
}

void WxUiServices::SetClipboardText(const CString& text)
{
    wxClipboardLocker locker;
    if (!locker)
        return;
    wxTheClipboard->SetData(new wxTextDataObject(ToWx(text))); // the clipboard owns it
}

bool WxUiServices::IsControlKeyDown() const
{
    return wxGetKeyState(WXK_CONTROL);
}

wxString ToWx(const CString& text)
{
    static wxCSConv codePage("windows-1252");
    return wxString(text.c_str(), codePage, std::size_t(text.GetLength()));
}

CString FromWx(const wxString& text)
{
    static wxCSConv codePage("windows-1252");
    std::string bytes;
    for (wxUniChar ch : text) {
        wxString one(ch);
        wxCharBuffer converted = one.mb_str(codePage);
        bytes += converted.length() == 1 ? converted.data()[0] : '?';
    }
    return CString(bytes);
}

} // namespace platform
