// What the system did, one time-stamped line per entry, as the Message logs
// window shows it. Lives as long as the document; never written to disk.
#pragma once

#include <deque>

#include "platform/ctime.h"
#include "platform/screen_text.h"

class MessageLog {
public:
    static constexpr std::size_t kMaxEntries = 400;

    // Appends "<%c> - <text>" and drops the oldest entry beyond the limit.
    void Add(CTime now, const platform::ScreenText& text);

    const std::deque<platform::ScreenText>& Entries() const { return m_entries; }
    // The whole log as the window's text: every entry followed by CR LF.
    platform::ScreenText Text() const;

private:
    std::deque<platform::ScreenText> m_entries;
};
