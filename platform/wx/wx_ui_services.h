// The screen side of the user-interface services, on wx.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "platform/ui_services.h"

namespace platform {

class WxUiServices final : public UiServices {
public:
    using TimerHandler = std::function<void(int)>;

    WxUiServices(wxWindow* window, TimerHandler onTimer);
    ~WxUiServices() override;

    bool SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    MessageAnswer ShowMessage(const CString& text, MessageButtons buttons,
                              MessageIcon icon) override;
    void RequestRedraw() override;
    ClientSize GetClientSize() const override;
    void SetStatusText(const CString& text) override;
    void SetWindowTitle(const CString& title) override;
    CString GetWindowTitle() const override;
    void FlashWindow() override;
    void ProcessPendingEvents() override;
    void SetBusyCursor(bool busy) override;
    void MessageLogChanged() override;
    std::optional<std::filesystem::path> ChooseFileToSave(const CString& suggestedName) override;
    ClipboardText GetClipboardText() override;
    void SetClipboardText(const CString& text) override;
    bool IsControlKeyDown() const override;

    // The view's window: redraws, its client size, and through its frame the
    // status bar and the title. Forgotten when the window is destroyed.
    void SetWindow(wxWindow* window) { m_window = window; }
    // Called for every new line of the Message logs window.
    void SetMessageLogHandler(std::function<void()> handler) { m_onMessageLog = std::move(handler); }

private:
    class Timer;
    wxWeakRef<wxWindow> m_window;
    TimerHandler m_onTimer;
    std::function<void()> m_onMessageLog;
    std::map<int, std::unique_ptr<Timer>> m_timers;
};

// 8-bit record text (Windows-1252) to and from the screen's strings.
wxString ToWx(const CString& text);
CString FromWx(const wxString& text);

} // namespace platform
