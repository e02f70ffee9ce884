// Real echoes: to loopback addresses, and, when the test runs as root, inside
// a network namespace the test makes itself, where 10.0.0.2 answers and the
// rest of 10.0.0.0/24 stays silent. No packet leaves 127.0.0.0/8 or the
// test's own namespace. Inside the namespace both socket kinds are used, and a
// responder of the test's own replies with wrong data or twice.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include "livestat/icmp_echo.h"
#include "livestat/icmp_packet.h"
#include "platform/spawn.h"
#include "platform/unique_fd.h"

namespace {

constexpr std::uint8_t kTtl = 10;
constexpr std::uint32_t kTimeoutMs = 5000;
// Addresses that do not answer are waited for this long: the outcome, not the
// time, is what the tests look at.
constexpr std::uint32_t kSilentTimeoutMs = 300;
constexpr std::uint8_t kDataBytes = 32;

const Ipv4Address kAnswering{{10, 0, 0, 2}};
const Ipv4Address kSilent{{10, 0, 0, 3}};
// A marker value: an address that still equals this after a call shows that the call did not write
// it.
const Ipv4Address kUnset{{9, 9, 9, 9}};

// Resolves names from a table the test fills and counts the lookups, so a test can prove that some
// text was not looked up. The counter is mutable because LookupName is const.
class TableResolver final : public Resolver {
public:
    std::optional<Ipv4Address> LookupName(const CString& name) const override
    {
        ++lookups;
        const auto it = names.find(name.str());
        return it == names.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<CString> LookupAddress(Ipv4Address) const override { return std::nullopt; }

    std::map<std::string, Ipv4Address> names;
    mutable std::atomic<int> lookups = 0;
};

// Returns the first candidate that can be executed. An empty result means none was found, which
// SkipReason reports as a missing tool.
std::string FindIpTool()
{
    for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
        if (::access(path, X_OK) == 0)
            return path;
    return {};
}

// A network namespace of the test's own, with loopback up, 10.0.0.2 on it and
// 10.0.0.0/24 routed to it; unprivileged ping sockets are allowed inside.
// Deleted again by the destructor.
class TestNamespace {
public:
    TestNamespace()
    {
        // The process id keeps apart test processes that run at once, and the counter keeps apart
        // the namespaces made within one process.
        static std::atomic<int> counter = 0;
        m_name = "tarvello-icmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        m_ip = FindIpTool();
        // On this path no command is run and m_created stays false, so the destructor has nothing
        // to delete.
        if (m_ip.empty() || ::geteuid() != 0)
            return;
        if (platform::RunAndWait({m_ip, "netns", "add", m_name}) != 0)
            return;
        // Set before the steps below, so that the destructor removes the namespace even when one
        // of them fails.
        m_created = true;
        // The chain stops at the first failure. The order counts: loopback must be up before a
        // route can be put on it. The range written last takes in group ids from 0 up to
        // 2147483647, so the group of the test is covered.
        m_ready = Ip({"link", "set", "lo", "up"}) && Ip({"addr", "add", "10.0.0.2/32", "dev", "lo"}) &&
                  Ip({"route", "add", "10.0.0.0/24", "dev", "lo"}) &&
                  Sysctl("net/ipv4/ping_group_range", "0 2147483647");
    }
    ~TestNamespace()
    {
        if (m_created)
            platform::RunAndWait({m_ip, "netns", "delete", m_name});
    }
    // A copy would delete the same namespace a second time.
    TestNamespace(const TestNamespace&) = delete;
    TestNamespace& operator=(const TestNamespace&) = delete;

    // Why the namespace tests cannot run here; empty when they can.
    std::string SkipReason() const
    {
        if (::geteuid() != 0)
            return "making a network namespace needs root";
        if (m_ip.empty())
            return "the ip tool (iproute2) is not installed";
        return m_ready ? "" : "the network namespace could not be set up";
    }

    // Runs fn on a thread of its own that has entered the namespace; sockets
    // opened there belong to it.
    template <typename Fn>
    bool RunInside(Fn fn) const
    {
        // A thread is used because setns with CLONE_NEWNET moves just the calling thread; the
        // test's own thread stays where it was. The join before returning lets fn write to the
        // caller's locals by reference and lets the caller read them without a lock.
        bool entered = false;
        std::thread thread([&] {
            const UniqueFd ns(::open(("/run/netns/" + m_name).c_str(), O_RDONLY | O_CLOEXEC));
            if (!ns.IsOpen() || ::setns(ns.Get(), CLONE_NEWNET) != 0)
                return;
            // True tells that the namespace was entered and fn was called, not that fn succeeded;
            // fn has to report its own result through what it captures.
            entered = true;
            fn();
        });
        thread.join();
        return entered;
    }

    // /proc/sys/net shows the namespace of the thread that opens it.
    bool Sysctl(const std::string& key, const std::string& value) const
    {
        // The value is read back, because a write the kernel refuses would otherwise go unnoticed.
        // The kernel separates the two numbers of ping_group_range with a tab, so "0\t2147483647"
        // is turned into "0 2147483647" before the comparison.
        bool written = false;
        RunInside([&] {
            std::ofstream("/proc/sys/" + key) << value;
            std::string back;
            std::getline(std::ifstream("/proc/sys/" + key), back);
            std::string wanted = value;
            for (auto& c : back)
                if (c == '\t')
                    c = ' ';
            written = back == wanted;
        });
        return written;
    }

private:
    // With -n the ip tool itself works in the named namespace, so no thread has to enter it:
    // {"link", "set", "lo", "up"} becomes "ip -n NAME link set lo up".
    bool Ip(std::vector<std::string> args) const
    {
        std::vector<std::string> argv = {m_ip, "-n", m_name};
        argv.insert(argv.end(), args.begin(), args.end());
        return platform::RunAndWait(argv) == 0;
    }

    std::string m_name;
    std::string m_ip;
    bool m_created = false;
    bool m_ready = false;
};

// Puts the calling thread on the first CPU this process may use. With
// realTime it also runs before any ordinary thread of that CPU, so a reply it
// sends twice is queued whole before the pinging thread can read the first.
bool ShareOneCpu(bool realTime)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    int cpu = 0;
    // Threads with the same allowed set arrive at the same CPU without having to agree on it: if
    // CPUs 2 and 3 are allowed, the responder and the pinging thread both take 2.
    while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &allowed))
        ++cpu;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (::sched_setaffinity(0, sizeof one, &one) != 0)
        return false;
    const sched_param priority{1};
    // Without realTime the scheduling policy is left as it is. Priority 1 is the lowest of
    // SCHED_FIFO and still goes before ordinary threads; the call needs privileges, and a refusal
    // is returned as false.
    return !realTime || ::sched_setscheduler(0, SCHED_FIFO, &priority) == 0;
}

// Answers echo requests to 10.0.0.2 itself (with the kernel's answers turned
// off), with the data changed or with the right reply sent twice.
class Responder {
public:
    enum class Mode { WrongData, Twice };

    Responder(const TestNamespace& ns, Mode mode) : m_mode(mode)
    {
        // The constructor blocks on this promise until the thread has tried to open its socket and
        // to set its CPU. Ready() is therefore settled, and the socket already receives, before
        // the test sends its first ping.
        std::promise<bool> ready;
        auto started = ready.get_future();
        m_thread = std::thread([this, &ns, &ready] {
            ns.RunInside([this, &ready] {
                const UniqueFd socket(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
                // ShareOneCpu has to be called here, on the serving thread, since CPU and priority
                // are set for the calling thread.
                ready.set_value(socket.IsOpen() && ShareOneCpu(m_mode == Mode::Twice));
                if (socket.IsOpen())
                    Serve(socket.Get());
            });
        });
        m_ready = started.get();
    }
    ~Responder()
    {
        // An idle Serve wakes from poll after 50 ms at the latest and then sees the flag, so the
        // join is short.
        m_stop = true;
        m_thread.join();
    }
    bool Ready() const { return m_ready; }

private:
    void Serve(int fd)
    {
        // Room for the largest IPv4 packet, 65535 bytes, so that no request is cut off.
        std::vector<std::uint8_t> buffer(65536);
        while (!m_stop) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            // A raw IPv4 socket delivers the IP header along with the message, and that header has
            // at least 20 bytes.
            if (got < 20)
                continue;
            // The low four bits of the first byte give the header length in 32-bit words: 0x45
            // gives 5 * 4 = 20, so the ICMP type is at buffer[20]. Type 8 is an echo request. The
            // type check also drops the responder's own replies, which loopback brings back to
            // this socket.
            const std::size_t header = std::size_t(buffer[0] & 0x0F) * 4;
            if (std::size_t(got) < header + kIcmpHeaderBytes || buffer[header] != 8)
                continue;
            // The reply starts as a copy of the request without its IP header, so identifier,
            // sequence number and data go back as they came. Type 0 makes it an echo reply.
            std::vector<std::uint8_t> reply(buffer.begin() + long(header), buffer.begin() + got);
            reply[0] = 0;
            // Changed before the checksum is computed, so the packet remains well formed and its
            // data alone can give it away.
            if (m_mode == Mode::WrongData)
                reply.back() = 'X';
            // The checksum covers its own field, which must be zero while the sum is taken. It is
            // then stored high byte first, in network order.
            reply[2] = reply[3] = 0;
            const std::uint16_t sum = InternetChecksum(reply);
            reply[2] = std::uint8_t(sum >> 8);
            reply[3] = std::uint8_t(sum);
            const int copies = m_mode == Mode::Twice ? 2 : 1;
            for (int i = 0; i < copies; ++i)
                ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
    }

    Mode m_mode;
    // Written by the destroying thread while Serve reads it, hence atomic.
    std::atomic<bool> m_stop = false;
    bool m_ready = false;
    std::thread m_thread;
};

// Builds an IcmpEcho for the kind it is given, so both kinds can be tested whichever one
// CIcmpLibrary reports.
bool PingFrom(IcmpSocketKind kind, Ipv4Address target, std::uint32_t timeoutMs, IcmpEchoReply* reply = nullptr)
{
    return IcmpEcho(kind).Send(target, kTtl, timeoutMs, kDataBytes, reply);
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave the helper and let the test go on.
#define SKIP_WITHOUT_ECHO()                                                                  \
    if (!LoadIcmpLibrary())                                                                  \
    GTEST_SKIP() << CIcmpLibrary::Get().UnavailableMessage().str()

} // namespace

TEST(IcmpEcho, LoopbackAnswers)
{
    SKIP_WITHOUT_ECHO();
    IcmpEchoReply reply;
    Ipv4Address resolved = kUnset;
    ASSERT_TRUE(IcmpPing("127.0.0.1", &reply, &resolved, kTtl, kTimeoutMs, kDataBytes));
    EXPECT_EQ(reply.address, (Ipv4Address{{127, 0, 0, 1}}));
    EXPECT_EQ(resolved, kUnset) << "a dotted address is not resolved";
    EXPECT_TRUE(IcmpPing("0127.000.000.001", &reply, nullptr, kTtl, kTimeoutMs, kDataBytes))
        << "leading zeros are decimal";
}

TEST(IcmpEcho, NamesAreResolvedFirstAndNothingIsSentWithoutAnAddress)
{
    SKIP_WITHOUT_ECHO();
    TableResolver resolver;
    resolver.names["loopback-host"] = Ipv4Address{{127, 0, 0, 7}};
    IcmpEchoReply reply;
    Ipv4Address resolved = kUnset;
    ASSERT_TRUE(IcmpPing("loopback-host", &reply, &resolved, kTtl, kTimeoutMs, kDataBytes, resolver));
    EXPECT_EQ(resolved, (Ipv4Address{{127, 0, 0, 7}}));
    EXPECT_EQ(reply.address, resolved);

    resolved = kUnset;
    EXPECT_FALSE(IcmpPing("no-such-host", &reply, &resolved, kTtl, kTimeoutMs, kDataBytes, resolver));
    EXPECT_EQ(GetIcmpLastError(), kIcmpErrorBadDestination);
    EXPECT_EQ(resolved, kUnset);
    const int lookups = resolver.lookups;
    EXPECT_FALSE(IcmpPing("127.1", &reply, &resolved, kTtl, kTimeoutMs, kDataBytes, resolver));
    EXPECT_EQ(resolver.lookups, lookups) << "numeric text is never looked up";
}

TEST(IcmpEcho, ThreadsPingingAtOnceEachGetTheirOwnReply)
{
    SKIP_WITHOUT_ECHO();
    constexpr int kThreads = 32;
    std::vector<std::thread> threads;
    // Elements of type int, not bool: std::vector<bool> packs neighbours into one word, and
    // threads writing to them would race.
    std::vector<int> answered(kThreads, 0);
    std::vector<Ipv4Address> from(kThreads);
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([i, &answered, &from] {
            const Ipv4Address target{{127, 0, 0, std::uint8_t(1 + i % 8)}};
            IcmpEchoReply reply;
            answered[i] = IcmpPing(target.ToString(), &reply, nullptr, kTtl, kTimeoutMs, kDataBytes);
            from[i] = reply.address;
        });
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(answered[i], 1) << i;
        EXPECT_EQ(from[i].octets[3], 1 + i % 8) << i;
    }
}

TEST(IcmpEcho, ProbeOutcomeIsTheSameForEveryThread)
{
    const IcmpSocketKind first = CIcmpLibrary::Get().Kind();
    std::vector<std::thread> threads;
    std::atomic<int> differing = 0;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            if (CIcmpLibrary::Get().Kind() != first || LoadIcmpLibrary() != (first != IcmpSocketKind::None))
                ++differing;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(differing, 0);
    // The message is empty exactly when a socket kind was found, which is what lets
    // SKIP_WITHOUT_ECHO print it as the reason.
    EXPECT_EQ(CIcmpLibrary::Get().UnavailableMessage().IsEmpty(), first != IcmpSocketKind::None);
    if (first == IcmpSocketKind::None) {
        EXPECT_FALSE(IcmpPing("127.0.0.1", nullptr, nullptr, kTtl, kTimeoutMs, kDataBytes));
        EXPECT_EQ(GetIcmpLastError(), kIcmpErrorGeneralFailure);
    }
}

class IcmpEchoInNamespace : public testing::TestWithParam<IcmpSocketKind> {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies below can rely on a
    // namespace that is ready.
    void SetUp() override
    {
        if (const std::string reason = ns.SkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
    }
    // Made anew for each test, so the kernel's echo answers turned off by one test are on again in
    // the next.
    TestNamespace ns;
};

TEST_P(IcmpEchoInNamespace, OneAddressAnswersAnotherTimesOut)
{
    // The starting values are the opposite of what is expected, so a ping that never ran cannot
    // pass for a good result.
    bool answered = false;
    bool silentAnswered = true;
    int silentError = 0;
    IcmpEchoReply reply;
    ASSERT_TRUE(ns.RunInside([&] {
        answered = PingFrom(GetParam(), kAnswering, kTimeoutMs, &reply);
        silentAnswered = PingFrom(GetParam(), kSilent, kSilentTimeoutMs);
        silentError = GetIcmpLastError();
    }));
    EXPECT_TRUE(answered);
    EXPECT_EQ(reply.address, kAnswering);
    EXPECT_FALSE(silentAnswered);
    EXPECT_EQ(silentError, kIcmpErrorTimedOut);
}

TEST_P(IcmpEchoInNamespace, ManyThreadsMixedAnswers)
{
    constexpr int kThreads = 16;
    std::vector<std::thread> threads;
    // A thread that could not enter the namespace leaves -1, which matches neither 0 for silent
    // nor 1 for answered.
    std::vector<int> answered(kThreads, -1);
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            ns.RunInside([&] {
                const Ipv4Address target = i % 2 ? kSilent : kAnswering;
                answered[i] = PingFrom(GetParam(), target, i % 2 ? kSilentTimeoutMs : kTimeoutMs);
            });
        });
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(answered[i], i % 2 ? 0 : 1) << i;
}

TEST_P(IcmpEchoInNamespace, ReplyWithOtherDataFailsWithUnexpectedReply)
{
    // Without this the kernel would send its own correct reply as well, and the ping could succeed
    // on that one.
    ASSERT_TRUE(ns.Sysctl("net/ipv4/icmp_echo_ignore_all", "1"));
    // Destroyed at the end of the test body, before the fixture's namespace, which its thread uses
    // by reference.
    const Responder responder(ns, Responder::Mode::WrongData);
    if (!responder.Ready())
        GTEST_SKIP() << "the responder's raw socket could not be opened";
    bool answered = true;
    int error = 0;
    ns.RunInside([&] {
        answered = PingFrom(GetParam(), kAnswering, kTimeoutMs);
        error = GetIcmpLastError();
    });
    EXPECT_FALSE(answered);
    EXPECT_EQ(error, kIcmpErrorUnexpectedReply);
}

TEST_P(IcmpEchoInNamespace, TwoRepliesFailWithoutTouchingTheLastError)
{
    ASSERT_TRUE(ns.Sysctl("net/ipv4/icmp_echo_ignore_all", "1"));
    const Responder responder(ns, Responder::Mode::Twice);
    if (!responder.Ready())
        GTEST_SKIP() << "the responder needs a raw socket and a real-time priority on one CPU";
    bool answered = true;
    int error = 0;
    ns.RunInside([&] {
        // Puts this thread on the responder's CPU at ordinary priority, so that both replies are
        // queued before it runs again. A failing assertion leaves just the lambda; answered then
        // stays true and the check below fails too.
        ASSERT_TRUE(ShareOneCpu(false));
        // Sets the last error to a known value, timed out. The next ping fails because of two
        // replies and must leave that value in place.
        PingFrom(GetParam(), kSilent, kSilentTimeoutMs);
        answered = PingFrom(GetParam(), kAnswering, kTimeoutMs);
        error = GetIcmpLastError();
    });
    EXPECT_FALSE(answered);
    EXPECT_EQ(error, kIcmpErrorTimedOut) << "still the error of the ping before";
}

// Runs every TEST_P above once with each socket kind. The lambda gives readable names, such as
// SocketKinds/IcmpEchoInNamespace.ManyThreadsMixedAnswers/RawSocket.
INSTANTIATE_TEST_SUITE_P(SocketKinds, IcmpEchoInNamespace,
                         testing::Values(IcmpSocketKind::Ping, IcmpSocketKind::Raw),
                         [](const testing::TestParamInfo<IcmpSocketKind>& info) {
                             return info.param == IcmpSocketKind::Ping ? "PingSocket" : "RawSocket";
                         });
