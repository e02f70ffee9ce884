#include "snmp/snmp_event.h"

#include <algorithm>
#include <thread>

namespace {

constexpr std::chrono::microseconds kSpin{100};

std::atomic<int> g_spinning{0};

int MaxSpinning()
{
    static const int most = std::max(1, int(std::thread::hardware_concurrency() / 4));
    return most;
}

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

namespace snmp_client {

void ManualResetEvent::Set()
{
    {
        std::lock_guard lock(m_lock);
        m_set = true;
        m_signalled.store(true, std::memory_order_release);
    }
    m_changed.notify_all();
}

void ManualResetEvent::Reset()
{
    std::lock_guard lock(m_lock);
    m_set = false;
    m_signalled.store(false, std::memory_order_release);
}

bool ManualResetEvent::IsSet() const
{
    std::lock_guard lock(m_lock);
    return m_set;
}

bool ManualResetEvent::WaitFor(std::chrono::milliseconds time) const
{
    return WaitUntil(std::chrono::steady_clock::now() + time);
}

bool ManualResetEvent::WaitUntil(std::chrono::steady_clock::time_point deadline) const
{
    // An answer on loopback or a near network often comes within tens of
    // microseconds: look for it a moment before going to sleep, which saves
    // the waiter a wake-up.
    // Only a few waiters at a time, so that many workers do not burn the cores
    // the answers need.
    if (g_spinning.fetch_add(1, std::memory_order_relaxed) < MaxSpinning()) {
        const auto spinUntil = std::min(deadline, std::chrono::steady_clock::now() + kSpin);
        while (!m_signalled.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < spinUntil)
            CpuRelax();
    }
    g_spinning.fetch_sub(1, std::memory_order_relaxed);
    std::unique_lock lock(m_lock);
    return m_changed.wait_until(lock, deadline, [this] { return m_set; });
}

} // namespace snmp_client
