// The SNMP client's trace log: time-stamped lines, one write each, to an
// output that nothing in the program sets. Callers test IsEnabled before
// they build a line.
#pragma once

#include <atomic>

#include "platform/cstring.h"

class SNMPTraceLog {
public:
    // "HH:MM:SS,mmm: " + text + "\n" in local time, when enabled.
    void Log(const CString& text) const;
    bool IsEnabled() const;

    // For diagnosis: lines go to fd (not owned; stderr unless given) until Disable.
    void Enable(int fd = 2);
    void Disable();

private:
    std::atomic<int> m_output{-1};
    std::atomic<bool> m_enabled{false};
};

extern SNMPTraceLog g_SNMPTraceLog;
