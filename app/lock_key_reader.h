// The Caps, Num and Scroll Lock states the status bar shows. Reading them
// asks the X server and waits for its answer, which the idle handler cannot
// afford on every idle event: while Live Stat runs, those come hundreds of
// times a second. The states are read again after a key went down or the
// focus moved, which is when a toggle most likely happened, and otherwise at
// most every quarter second, for a toggle this window did not see (made in
// another program, or in another window of this one).
#pragma once

#include <chrono>
#include <functional>
#include <utility>

struct LockKeys {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

class LockKeyReader {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{250};

    explicit LockKeyReader(std::function<LockKeys()> read) : m_read(std::move(read)) {}

    // The next Current reads the keys, however recent the last reading.
    void KeyOrFocusChanged() { m_stale = true; }

    LockKeys Current(Clock::time_point now)
    {
        if (m_stale || now - m_readAt >= kInterval) {
            m_keys = m_read();
            m_readAt = now;
            m_stale = false;
        }
        return m_keys;
    }

private:
    std::function<LockKeys()> m_read;
    LockKeys m_keys;
    Clock::time_point m_readAt;
    bool m_stale = true;
};
