// The completion event of a request: manual reset, timed on the steady clock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace snmp_client {

class ManualResetEvent {
public:
    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event was set within the time.
    bool WaitFor(std::chrono::milliseconds time) const;
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) const;

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    bool m_set = false;
    // Mirrors m_set so that a waiter can look without the lock.
    std::atomic<bool> m_signalled{false};
};

} // namespace snmp_client
