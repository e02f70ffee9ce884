// A scripted stand-in for the screen: timers are fired by hand, questions are
// answered from a queue and every text shown is recorded.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/clock.h"
#include "platform/ui_services.h"

namespace testing_support {

class FakeClock final : public platform::Clock {
public:
    explicit FakeClock(std::int32_t start = 1229522709) : m_now(start) {}
    CTime Now() const override { return CTime(m_now); }
    void Advance(std::int32_t seconds) { m_now += seconds; }
    void Set(std::int32_t seconds) { m_now = seconds; }

private:
    std::int32_t m_now;
};

struct ShownMessage {
    CString text;
    platform::MessageButtons buttons;
    platform::MessageIcon icon;
};

class FakeUi final : public platform::UiServices {
public:
    bool SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override { timers.erase(id); }
    platform::MessageAnswer ShowMessage(const CString& text, platform::MessageButtons buttons,
                                        platform::MessageIcon icon) override;
    void RequestRedraw() override { ++redraws; }
    platform::ClientSize GetClientSize() const override { return clientSize; }
    void SetStatusText(const CString& text) override { statusTexts.push_back(text); }
    void SetWindowTitle(const CString& title) override
    {
        windowTitle = title;
        titles.push_back(title);
    }
    CString GetWindowTitle() const override { return windowTitle; }
    void FlashWindow() override { ++flashes; }
    void ProcessPendingEvents() override
    {
        ++eventPumps;
        if (onProcessEvents)
            onProcessEvents();
    }
    void SetBusyCursor(bool busy) override { busyCursor.push_back(busy); }
    void MessageLogChanged() override { ++logChanges; }
    std::optional<std::filesystem::path> ChooseFileToSave(const CString& suggestedName) override
    {
        savePrompts.push_back(suggestedName);
        return saveAsPath;
    }
    platform::ClipboardText GetClipboardText() override { return {clipboard, clipboardRefusedSize}; }
    void SetClipboardText(const CString& text) override { clipboard = text; }
    bool IsControlKeyDown() const override { return controlDown; }

    // Answers given to the next questions, in order; an empty script answers No/Ok.
    std::deque<platform::MessageAnswer> answers;
    std::map<int, int> timers; // id -> period in ms
    bool refuseTimers = false;
    std::vector<ShownMessage> messages;
    std::vector<CString> statusTexts;
    std::vector<CString> titles;
    CString windowTitle = "floor.tl - Tarvello Zozi!"; // the main window's title now
    int flashes = 0;
    int eventPumps = 0;
    std::function<void()> onProcessEvents; // what happens while a wait lets events through
    std::vector<bool> busyCursor;          // each change of the wait cursor
    platform::ClientSize clientSize{800, 600};
    int redraws = 0;
    int logChanges = 0;
    std::optional<std::filesystem::path> saveAsPath; // what Save As answers
    std::vector<CString> savePrompts;
    CString clipboard;        // the clipboard's text
    std::optional<std::size_t> clipboardRefusedSize; // set: the clipboard's text is too large to take
    bool controlDown = false; // a Control key is held
};

} // namespace testing_support
