/*
 * Runs one blocking echo on a worker thread and passes the answer back through a shared block.
 * Start makes the block and the thread; the worker fills in the answer and then sets done;
 * TakeAnswer polls that flag, joins and moves the answer out. Start and TakeAnswer use the thread
 * member without a lock, so they belong on one thread.
 */
#include "livestat/discover_ping_thread.h"

#include <new>
#include <system_error>
#include <utility>

#include "livestat/icmp_echo.h"

namespace {

constexpr std::uint8_t kPingTtl = 10;
constexpr std::uint32_t kPingTimeoutMs = 5000;
constexpr std::uint8_t kPingDataBytes = 32;

} // namespace

bool IcmpDiscoverPinger::Ping(const CString& address)
{
    IcmpEchoReply reply;
    Ipv4Address resolved;
    return IcmpPing(address, &reply, &resolved, kPingTtl, kPingTimeoutMs, kPingDataBytes);
}

CString IcmpDiscoverPinger::UnavailableReason()
{
    return CIcmpLibrary::Get().UnavailableMessage();
}

DiscoverPinger& SystemDiscoverPinger()
{
    static IcmpDiscoverPinger pinger;
    return pinger;
}

DiscoverPingThread::DiscoverPingThread(DiscoverPinger& pinger)
    : DiscoverPingThread(pinger, [](std::function<void()> body) { return std::thread(std::move(body)); })
{
}

DiscoverPingThread::DiscoverPingThread(DiscoverPinger& pinger, ThreadMaker makeThread)
    : m_pinger(pinger), m_makeThread(std::move(makeThread))
{
}

DiscoverPingThread::~DiscoverPingThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool DiscoverPingThread::Start(const CString& address, std::string* error)
{
    // A thread that has ended stays joinable until TakeAnswer joins it, so an answer not yet taken
    // also blocks a new ping.
    if (m_thread.joinable()) {
        *error = "a ping is still running";
        return false;
    }
    try {
        auto shared = std::make_shared<Shared>();
        // The body captures the pinger itself, not this object, and its own copies of address and
        // the shared pointer.
        m_thread = m_makeThread([shared, address, &pinger = m_pinger] {
            // Nothing may leave the thread: a pinger that throws counts as no answer.
            try {
                shared->answer.answered = pinger.Ping(address);
                if (!shared->answer.answered)
                    shared->answer.unavailable = pinger.UnavailableReason();
            } catch (...) {
                shared->answer.answered = false;
            }
            shared->done.store(true, std::memory_order_release);
        });
        // Stored only once the thread exists: after a failed start nothing is joinable and
        // TakeAnswer gives nullopt.
        m_shared = std::move(shared);
        return true;
    } catch (const std::system_error& failure) {
        *error = failure.what();
    } catch (const std::bad_alloc&) {
        *error = "out of memory";
    }
    return false;
}

std::optional<DiscoverPingAnswer> DiscoverPingThread::TakeAnswer()
{
    // The acquire pairs with the worker's release, which makes the plain answer fields readable
    // here. The joinable test comes first because m_shared is null before a start.
    if (!m_thread.joinable() || !m_shared->done.load(std::memory_order_acquire))
        return std::nullopt;
    m_thread.join();
    DiscoverPingAnswer answer = std::move(m_shared->answer);
    m_shared.reset();
    return answer;
}
