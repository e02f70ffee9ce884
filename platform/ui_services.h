// What the document and the view's logic ask of the screen. The core calls only
// this; the wx side implements it, and tests use a scripted fake.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "platform/cstring.h"

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Stop, Question, Warning, Information };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct ClientSize {
    int width = 0;
    int height = 0;
};

// The most clipboard text a paste takes, in UTF-8 bytes: thousands of floors'
// worth of objects, yet far from what would exhaust memory once converted.
inline constexpr std::size_t kClipboardTextLimit = std::size_t(16) << 20;

// What a read of the desktop clipboard found.
struct ClipboardText {
    // Record text; empty when the clipboard holds no UTF-8 text.
    CString text;
    // The size of a text refused for being larger than kClipboardTextLimit.
    std::optional<std::size_t> refusedSize;
};

class UiServices {
public:
    virtual ~UiServices() = default;

    // Window timers of the view: a timer fires its id until it is killed or set
    // again with another period. Returns false when no timer could be had.
    virtual bool SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;

    virtual MessageAnswer ShowMessage(const CString& text, MessageButtons buttons,
                                      MessageIcon icon) = 0;

    virtual void RequestRedraw() = 0;
    virtual ClientSize GetClientSize() const = 0;
    virtual void SetStatusText(const CString& text) = 0;
    virtual void SetWindowTitle(const CString& title) = 0;
    // The main window's title as it stands now.
    virtual CString GetWindowTitle() const = 0;
    // Flashes the main window once to draw the user's eye (a reminder is due).
    virtual void FlashWindow() = 0;
    // Lets the screen paint and the timers fire for a moment while the caller
    // waits for workers; the user's own input waits until the wait is over.
    virtual void ProcessPendingEvents() = 0;
    // The wait cursor, on for the length of a wait.
    virtual void SetBusyCursor(bool busy) = 0;
    // A new line of the Message logs window; the log's model is the document's.
    virtual void MessageLogChanged() = 0;
    // The file dialog of Save As; empty when the user cancels.
    virtual std::optional<std::filesystem::path> ChooseFileToSave(const CString& suggestedName) = 0;
    // The desktop clipboard's plain text as record text. Setting replaces
    // what it holds.
    virtual ClipboardText GetClipboardText() = 0;
    virtual void SetClipboardText(const CString& text) = 0;
    // Either Control key is held now: the keyboard's state, not an event's.
    virtual bool IsControlKeyDown() const = 0;
};

// Answers nothing and draws nothing: the document works before any window
// exists. Stand-ins that need only a few of the services derive from it.
class NullUiServices : public UiServices {
public:
    bool SetTimer(int, int) override { return true; }
    void KillTimer(int) override {}
    MessageAnswer ShowMessage(const CString&, MessageButtons buttons, MessageIcon) override
    {
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
                   ? MessageAnswer::No
                   : MessageAnswer::Ok;
    }
    void RequestRedraw() override {}
    ClientSize GetClientSize() const override { return {}; }
    void SetStatusText(const CString&) override {}
    void SetWindowTitle(const CString&) override {}
    CString GetWindowTitle() const override { return {}; }
    void FlashWindow() override {}
    void ProcessPendingEvents() override {}
    void SetBusyCursor(bool) override {}
    void MessageLogChanged() override {}
    std::optional<std::filesystem::path> ChooseFileToSave(const CString&) override { return {}; }
    ClipboardText GetClipboardText() override { return {}; }
    void SetClipboardText(const CString&) override {}
    bool IsControlKeyDown() const override { return false; }
};

} // namespace platform
