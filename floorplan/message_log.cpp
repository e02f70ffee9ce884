/*
 * Queues stamped lines at the back and trims from the front, so Text joins them oldest first.
 */
#include "floorplan/message_log.h"

void MessageLog::Add(CTime now, const platform::ScreenText& text)
{
    m_entries.push_back(now.Format("%c - ") + text);
    while (m_entries.size() > kMaxEntries)
        m_entries.pop_front();
}

platform::ScreenText MessageLog::Text() const
{
    platform::ScreenText text;
    for (const auto& entry : m_entries)
        text += entry + "\r\n";
    return text;
}
