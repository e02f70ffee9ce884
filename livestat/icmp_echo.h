// ICMP echo ("ping") without privileges where the system allows it: an
// unprivileged ping socket first, a raw socket (root or cap_net_raw) second.
// No external program is ever run.
#pragma once

#include <cstdint>

#include "livestat/ip_address.h"
#include "livestat/resolver.h"
#include "platform/cstring.h"

enum class IcmpSocketKind { None, Ping, Raw };

// Values of the thread's last ping error, in the numbering of the echo
// status codes callers know.
inline constexpr int kIcmpErrorNone = 0;
inline constexpr int kIcmpErrorUnexpectedReply = 59;  // our reply, with other data
inline constexpr int kIcmpErrorNetUnreachable = 11002;
inline constexpr int kIcmpErrorHostUnreachable = 11003;
inline constexpr int kIcmpErrorTimedOut = 11010;
inline constexpr int kIcmpErrorBadDestination = 11018;  // no address for the host text
inline constexpr int kIcmpErrorGeneralFailure = 11050;  // no socket allowed, or a socket call failed

// The calling thread's last ping error; each thread has its own.
int GetIcmpLastError();

struct IcmpEchoReply {
    Ipv4Address address;
    std::uint32_t roundTripMs = 0;
};

// Which echo socket this process may open, found out once for the process.
// The first caller probes, callers arriving meanwhile wait for that outcome,
// and later callers get it without trying again.
class CIcmpLibrary {
public:
    static const CIcmpLibrary& Get();

    IcmpSocketKind Kind() const { return m_kind; }
    bool IsLoaded() const { return m_kind != IcmpSocketKind::None; }
    // The one line to log when no echo socket is allowed (empty otherwise).
    CString UnavailableMessage() const;

private:
    CIcmpLibrary(IcmpSocketKind kind, int pingSocketErrno, int rawSocketErrno);
    static CIcmpLibrary Probe();

    IcmpSocketKind m_kind;
    int m_pingSocketErrno;
    int m_rawSocketErrno;
};

// True when an echo socket is allowed; false makes every ping of the process fail.
bool LoadIcmpLibrary();

// One echo over a socket of the given kind. Every call opens its own socket
// and uses its own identifier and sequence, so any number of threads may
// ping at once and each gets only its own reply.
class IcmpEcho {
public:
    explicit IcmpEcho(IcmpSocketKind kind) : m_kind(kind) {}

    // True only when exactly one reply came from target with our identifier,
    // sequence and exactly the data sent; *reply is written then only. A reply
    // with other data sets the last error to kIcmpErrorUnexpectedReply; a
    // second reply fails without touching the last error.
    bool Send(Ipv4Address target, std::uint8_t ttl, std::uint32_t timeoutMs, std::uint8_t dataSize,
              IcmpEchoReply* reply) const;

private:
    IcmpSocketKind m_kind;
};

// host is a dotted address (see ParseIPAddress) or a host name. A name is
// looked up first and its first address goes into *addrOut (untouched for a
// dotted address); a name without an address fails before anything is sent.
bool IcmpPing(const CString& host, IcmpEchoReply* reply, Ipv4Address* addrOut, std::uint8_t ttl,
              std::uint32_t timeoutMs, std::uint8_t dataSize, const Resolver& resolver = GetSystemResolver());
