#include "platform/wx/wx_ui_services.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "platform/windows_1252.h"

namespace platform {

namespace {

// Takes a clipboard text as its UTF-8 bytes, as the X selection delivered
// them, and refuses one above the limit before any of it is copied or
// converted: the selection's bytes are the one copy a huge text makes.
class Utf8TextReceiver final : public wxDataObjectSimple {
public:
    Utf8TextReceiver() : wxDataObjectSimple(wxDataFormat(wxDF_UNICODETEXT)) {}

    using wxDataObjectSimple::GetDataHere;
    using wxDataObjectSimple::GetDataSize;
    using wxDataObjectSimple::SetData;
    std::size_t GetDataSize() const override { return m_text.size(); }
    bool GetDataHere(void* buffer) const override
    {
        std::copy(m_text.begin(), m_text.end(), static_cast<char*>(buffer));
        return true;
    }
    bool SetData(std::size_t length, const void* buffer) override
    {
        m_size = length;
        m_text.clear();
        if (Refused())
            return true;
        const auto* bytes = static_cast<const char*>(buffer);
        // A text ends at its first NUL, as plain text on the clipboard does.
        m_text.assign(bytes, std::find(bytes, bytes + length, '\0'));
        return true;
    }

    bool Refused() const { return m_size > kClipboardTextLimit; }
    std::size_t Size() const { return m_size; }
    std::string_view Text() const { return m_text; }

private:
    std::size_t m_size = 0;
    std::string m_text;
};

} // namespace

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

ClipboardText WxUiServices::GetClipboardText()
{
    wxClipboardLocker locker;
    if (!locker)
        return {};
    Utf8TextReceiver received;
    // Only a UTF-8 text counts: a program that offers nothing else (Latin-1
    // STRING alone, for one) leaves the clipboard empty for us.
    if (!wxTheClipboard->GetData(received))
        return {};
    if (received.Refused())
        return {CString(), received.Size()};
    return {CString(Utf8ToWindows1252(received.Text())), std::nullopt};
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
    return wxString::FromUTF8(Windows1252ToUtf8(text.view()));
}

CString FromWx(const wxString& text)
{
    return CString(Utf8ToWindows1252(text.utf8_string()));
}

} // namespace platform
