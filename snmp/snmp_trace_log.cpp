/*
 * Writes time-stamped lines to a file descriptor that can be switched on and off while other
 * threads log. The descriptor and the enabled flag are separate atomics, and output needs both a
 * set flag and a descriptor of 0 or more.
 */
#include "snmp/snmp_trace_log.h"

#include <chrono>
#include <ctime>
#include <unistd.h>

SNMPTraceLog g_SNMPTraceLog;

bool SNMPTraceLog::IsEnabled() const
{
    return m_enabled.load(std::memory_order_relaxed) && m_output.load(std::memory_order_relaxed) >= 0;
}

void SNMPTraceLog::Enable(int fd)
{
    // The descriptor is stored before the flag is raised; a negative one leaves the log off.
    m_output = fd;
    m_enabled = fd >= 0;
}

void SNMPTraceLog::Disable()
{
    m_enabled = false;
    m_output = -1;
}

void SNMPTraceLog::Log(const CString& text) const
{
    // Read once, so that the number tested is also the number written to, even if Disable runs in
    // between.
    const int fd = m_output.load(std::memory_order_relaxed);
    if (!m_enabled.load(std::memory_order_relaxed) || fd < 0)
        return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Only the part within the second is kept: 1234567 ms since the epoch gives 567.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    CString line;
    line.Format("%.2d:%.2d:%.2d,%.3d: ", local.tm_hour, local.tm_min, local.tm_sec, int(millis));
    line += text;
    line += '\n';
    // One write per line, so that lines of several threads do not mix; a
    // failed write is not the caller's concern.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.c_str(), std::size_t(line.GetLength()));
}
