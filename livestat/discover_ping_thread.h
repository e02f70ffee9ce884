// The Live Discover ping: one thread at a time pings one address from its own
// copy and hands back only whether the address answered. The user-interface
// thread reads that once the thread has ended, and joins every thread it made.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/cstring.h"

// The echo itself, behind an interface so that tests never touch the network.
// Ping is called on the ping thread; implementations must allow that.
class DiscoverPinger {
public:
    virtual ~DiscoverPinger() = default;
    // One echo (time to live 10, 5000 ms, 32 data bytes); true when answered.
    virtual bool Ping(const CString& address) = 0;
    // Why no ping can succeed in this process; empty while pings are possible.
    virtual CString UnavailableReason() = 0;
};

// ICMP echo sockets of this machine.
class IcmpDiscoverPinger final : public DiscoverPinger {
public:
    bool Ping(const CString& address) override;
    CString UnavailableReason() override;
};

// The pinger the program uses; lives as long as the process.
DiscoverPinger& SystemDiscoverPinger();

struct DiscoverPingAnswer {
    bool answered = false;
    // Set when the ping could not be sent at all (no echo socket allowed).
    CString unavailable;
};

class DiscoverPingThread {
public:
    // Makes a thread that runs the body; may throw std::system_error.
    using ThreadMaker = std::function<std::thread(std::function<void()> body)>;

    // pinger must outlive this object.
    explicit DiscoverPingThread(DiscoverPinger& pinger);
    DiscoverPingThread(DiscoverPinger& pinger, ThreadMaker makeThread);
    DiscoverPingThread(const DiscoverPingThread&) = delete;
    DiscoverPingThread& operator=(const DiscoverPingThread&) = delete;
    // Waits for a ping still running.
    ~DiscoverPingThread();

    // Pings a copy of address on a new thread. False, with the reason in
    // *error, when no thread could be made or a ping is still running.
    bool Start(const CString& address, std::string* error);
    // The answer of the ping once its thread has ended (the thread is joined
    // then); nullopt while it runs or when none was started since.
    std::optional<DiscoverPingAnswer> TakeAnswer();
    // A ping was started and its answer has not been taken yet.
    bool Started() const { return m_thread.joinable(); }

private:
    // What the thread writes. It holds its own reference, and sets done only
    // after the answer is complete.
    struct Shared {
        DiscoverPingAnswer answer;
        std::atomic<bool> done{false};
    };

    DiscoverPinger& m_pinger;
    ThreadMaker m_makeThread;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
