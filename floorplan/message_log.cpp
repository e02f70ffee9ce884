#include "floorplan/message_log.h"

void MessageLog::Add(CTime now, const CString& text)
{
    m_entries.push_back(now.Format("%c - ") + text);
    while (m_entries.size() > kMaxEntries)
        m_entries.pop_front();
}

CString MessageLog::Text() const
{
    std::string text;
    for (const auto& entry : m_entries) {
        text += entry.str();
        text += "\r\n";
    }
    return CString(std::move(text));
}
