/*
 * Sends one ICMP echo over IPv4 and waits for its reply on the calling thread. The kind of socket
 * the process may open is probed once and kept. IcmpPing checks that, turns the host text into an
 * address and calls Send, which opens a socket for this ping alone, gives the echo an identity,
 * sends it and reads packets until one matches or the deadline passes. Failures that go through
 * Fail leave their code in a per-thread variable, so pings on several threads do not overwrite
 * each other's.
 */
#include "livestat/icmp_echo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include <arpa/inet.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "livestat/icmp_packet.h"
#include "platform/unique_fd.h"

namespace {

using Clock = std::chrono::steady_clock;

// A successful ping does not reset this, so the value means something only after a failure on the
// same thread.
thread_local int t_lastError = kIcmpErrorNone;

// Large enough for any IP datagram, so no reply is ever cut short.
constexpr std::size_t kReceiveBufferBytes = 65536;

// Shared by all threads. Relaxed order is enough because only the uniqueness of the numbers
// matters; no other data is published through the counter.
std::atomic<std::uint32_t> g_echoCounter{0};

std::uint32_t NextEchoNumber() { return g_echoCounter.fetch_add(1, std::memory_order_relaxed); }

UniqueFd OpenEchoSocket(IcmpSocketKind kind)
{
    // On Linux a datagram socket with the ICMP protocol is the ping socket, which needs no root
    // rights where the group range allows it. SOCK_CLOEXEC keeps the descriptor out of programs
    // this process starts.
    const int type = kind == IcmpSocketKind::Ping ? SOCK_DGRAM : SOCK_RAW;
    return UniqueFd(::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP));
}

sockaddr_in SocketAddress(Ipv4Address address)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    // The socket interface wants network byte order, while Ipv4Address gives host order.
    result.sin_addr.s_addr = htonl(address.ToHostOrder());
    return result;
}

int ErrorForSocketFailure(int error)
{
    switch (error) {
    case ENETUNREACH:
        return kIcmpErrorNetUnreachable;
    case EHOSTUNREACH:
        return kIcmpErrorHostUnreachable;
    default:
        return kIcmpErrorGeneralFailure;
    }
}

// A raw socket reads the replies of every process and thread: the process id
// in the identifier keeps two instances apart, the counter the pings of one.
// A ping socket's identifier is its local port, which the kernel chooses and
// uses to hand each socket only its own replies.
std::optional<EchoIdentity> PrepareIdentity(IcmpSocketKind kind, int fd)
{
    const std::uint32_t number = NextEchoNumber();
    if (kind == IcmpSocketKind::Raw) {
        static const auto processPart = std::uint16_t(::getpid());
        // Only echo replies wake the socket; other ICMP traffic is filtered out
        // by the kernel. A kernel without the filter just wakes us more often.
        icmp_filter filter{~(1U << ICMP_ECHOREPLY)};
        ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
        // The low 16 bits of the number become the sequence and the high 16 shift the identifier.
        // Number 65537 gives the process part plus 1 and sequence 1, so a pair does not come back
        // after only 65536 pings.
        return EchoIdentity{std::uint16_t(processPart + (number >> 16)), std::uint16_t(number)};
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // The port is still 0 here, which lets the kernel choose one; getsockname then reads the
    // choice back. This must come before the request is built, as the reply is matched against
    // that identifier.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return std::nullopt;
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return std::nullopt;
    return EchoIdentity{ntohs(local.sin_port), std::uint16_t(number)};
}

enum class ReadResult { Nothing, Packet, Failed };

// match counts only with Packet, and error only with Failed.
struct Received {
    ReadResult result = ReadResult::Nothing;
    EchoReplyMatch match = EchoReplyMatch::NotOurs;
    int error = 0;
};

Received ReadOnePacket(int fd, std::vector<std::uint8_t>& buffer, bool withIpHeader,
                       const ExpectedEcho& expected)
{
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    // Without MSG_DONTWAIT a wake-up whose packet is gone by now would block past the deadline,
    // and the check for duplicates would hang on an empty queue.
    const ssize_t length = ::recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                      reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (length < 0) {
        // Nothing to read, or a signal came first: neither is a failure, and Send goes back to
        // waiting.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return {};
        return {ReadResult::Failed, EchoReplyMatch::NotOurs, errno};
    }
    // The source address is used only when the kernel filled in a whole IPv4 one.
    if (fromLength < sizeof from || from.sin_family != AF_INET)
        return {ReadResult::Packet, EchoReplyMatch::NotOurs, 0};
    const auto source = Ipv4Address::FromHostOrder(ntohl(from.sin_addr.s_addr));
    const std::span<const std::uint8_t> packet(buffer.data(), std::size_t(length));
    return {ReadResult::Packet, MatchEchoReply(packet, withIpHeader, source, expected), 0};
}

// Any further reply to the same echo already queued makes the ping fail,
// as two replies to one echo do.
bool DuplicateQueued(int fd, std::vector<std::uint8_t>& buffer, bool withIpHeader, const ExpectedEcho& expected)
{
    // Packets of other pings are skipped until the queue is empty. A read error also ends the
    // search and counts as no duplicate; a second reply with wrong data does count as one.
    for (;;) {
        const Received next = ReadOnePacket(fd, buffer, withIpHeader, expected);
        if (next.result != ReadResult::Packet)
            return false;
        if (next.match != EchoReplyMatch::NotOurs)
            return true;
    }
}

bool Fail(int error)
{
    t_lastError = error;
    return false;
}

} // namespace

int GetIcmpLastError() { return t_lastError; }

CIcmpLibrary::CIcmpLibrary(IcmpSocketKind kind, int pingSocketErrno, int rawSocketErrno)
    : m_kind(kind), m_pingSocketErrno(pingSocketErrno), m_rawSocketErrno(rawSocketErrno)
{
}

CIcmpLibrary CIcmpLibrary::Probe()
{
    if (OpenEchoSocket(IcmpSocketKind::Ping).IsOpen())
        return CIcmpLibrary(IcmpSocketKind::Ping, 0, 0);
    // Saved at once, because opening the raw socket may overwrite errno.
    const int pingErrno = errno;
    if (OpenEchoSocket(IcmpSocketKind::Raw).IsOpen())
        return CIcmpLibrary(IcmpSocketKind::Raw, pingErrno, 0);
    return CIcmpLibrary(IcmpSocketKind::None, pingErrno, errno);
}

const CIcmpLibrary& CIcmpLibrary::Get()
{
    static std::once_flag probed;
    static std::optional<CIcmpLibrary> library;
    // Threads that arrive together wait for a single probe. Its result stays for the life of the
    // process, so rights granted later are not noticed until a restart.
    std::call_once(probed, [] { library.emplace(Probe()); });
    return *library;
}

CString CIcmpLibrary::UnavailableMessage() const
{
    if (IsLoaded())
        return {};
    std::string text = "ICMP echo is not available, every ping fails: ping socket: " +
                       std::generic_category().message(m_pingSocketErrno);
    // The hints are added only for the error codes that point to missing rights; other errors show
    // the system's text alone.
    if (m_pingSocketErrno == EACCES)
        text += " (net.ipv4.ping_group_range does not include this group)";
    text += "; raw socket: " + std::generic_category().message(m_rawSocketErrno);
    if (m_rawSocketErrno == EPERM)
        text += " (needs root or cap_net_raw)";
    return CString(text + ".");
}

bool LoadIcmpLibrary() { return CIcmpLibrary::Get().IsLoaded(); }

bool IcmpEcho::Send(Ipv4Address target, std::uint8_t ttl, std::uint32_t timeoutMs, std::uint8_t dataSize,
                    IcmpEchoReply* reply) const
{
    if (m_kind == IcmpSocketKind::None)
        return Fail(kIcmpErrorGeneralFailure);
    // A fresh socket for each ping starts with its own receive queue and its own TTL.
    const UniqueFd socket = OpenEchoSocket(m_kind);
    if (!socket.IsOpen())
        return Fail(kIcmpErrorGeneralFailure);
    const int timeToLive = ttl;
    if (::setsockopt(socket.Get(), IPPROTO_IP, IP_TTL, &timeToLive, sizeof timeToLive) != 0)
        return Fail(kIcmpErrorGeneralFailure);
    const auto identity = PrepareIdentity(m_kind, socket.Get());
    if (!identity)
        return Fail(kIcmpErrorGeneralFailure);

    const ExpectedEcho expected{target, *identity, dataSize};
    const std::vector<std::uint8_t> request = BuildEchoRequest(*identity, dataSize);
    const sockaddr_in destination = SocketAddress(target);
    // Taken before the send, so both the round trip and the timeout include the time spent in
    // sendto.
    const Clock::time_point sent = Clock::now();
    for (;;) {
        if (::sendto(socket.Get(), request.data(), request.size(), 0,
                     reinterpret_cast<const sockaddr*>(&destination), sizeof destination) >= 0)
            break;
        // A signal that interrupts the send is no failure; the same request is sent again.
        if (errno != EINTR)
            return Fail(ErrorForSocketFailure(errno));
    }

    // Linux delivers the IP header in front of the ICMP data on a raw socket, but not on a ping
    // socket.
    const bool withIpHeader = m_kind == IcmpSocketKind::Raw;
    std::vector<std::uint8_t> buffer(kReceiveBufferBytes);
    // The deadline is fixed once, so a stream of unrelated packets cannot lengthen the wait. A
    // timeout of 0 fails before anything is read.
    const Clock::time_point deadline = sent + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return Fail(kIcmpErrorTimedOut);
        // Rounded up: with 0.4 ms left poll waits 1 ms, where rounding down to 0 would make this
        // loop spin until the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        pollfd wait{socket.Get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::min<long long>(left, INT_MAX)));
        if (ready < 0 && errno != EINTR)
            return Fail(kIcmpErrorGeneralFailure);
        // After a poll timeout or a signal the clock at the top of the loop decides whether to go
        // on.
        if (ready <= 0)
            continue;
        const Received received = ReadOnePacket(socket.Get(), buffer, withIpHeader, expected);
        if (received.result == ReadResult::Failed)
            return Fail(ErrorForSocketFailure(received.error));
        if (received.result == ReadResult::Nothing || received.match == EchoReplyMatch::NotOurs)
            continue;
        // A reply to this echo with wrong data ends the ping at once; no better one is awaited.
        if (received.match == EchoReplyMatch::WrongData)
            return Fail(kIcmpErrorUnexpectedReply);
        // Measured before the search for duplicates so as not to include it. Whole milliseconds
        // are kept, so 0.9 ms is reported as 0.
        const auto roundTrip = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
        if (DuplicateQueued(socket.Get(), buffer, withIpHeader, expected))
            return false;
        // reply may be null, and it is written only on success.
        if (reply) {
            reply->address = target;
            reply->roundTripMs = std::uint32_t(roundTrip.count());
        }
        return true;
    }
}

bool IcmpPing(const CString& host, IcmpEchoReply* reply, Ipv4Address* addrOut, std::uint8_t ttl,
              std::uint32_t timeoutMs, std::uint8_t dataSize, const Resolver& resolver)
{
    // Tested before the host is looked at, so no name is looked up when no echo could be sent.
    if (!LoadIcmpLibrary())
        return Fail(kIcmpErrorGeneralFailure);
    Ipv4Address target;
    switch (ClassifyHostText(host, &target)) {
    case HostTextKind::Dotted:
        break;
    case HostTextKind::Name: {
        const auto address = resolver.LookupName(host);
        if (!address)
            return Fail(kIcmpErrorBadDestination);
        target = *address;
        // Written only for a name that was looked up; a dotted address leaves *addrOut as the
        // caller set it.
        if (addrOut)
            *addrOut = target;
        break;
    }
    case HostTextKind::Invalid:
        return Fail(kIcmpErrorBadDestination);
    }
    return IcmpEcho(CIcmpLibrary::Get().Kind()).Send(target, ttl, timeoutMs, dataSize, reply);
}
