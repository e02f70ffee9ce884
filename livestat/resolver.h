// Forward and reverse name lookups of the probes, IPv4 only, behind an
// interface that tests replace with a table of their own.
#pragma once

#include <optional>

#include "livestat/ip_address.h"
#include "platform/cstring.h"

class Resolver {
public:
    virtual ~Resolver() = default;
    // The first IPv4 address of a host name; nullopt when the lookup fails.
    virtual std::optional<Ipv4Address> LookupName(const CString& name) const = 0;
    // The host's name for an address; nullopt when it has none.
    virtual std::optional<CString> LookupAddress(Ipv4Address address) const = 0;
};

// getaddrinfo (AF_INET) and getnameinfo (NI_NAMEREQD): safe on any thread,
// unlike the older calls that share one static buffer.
class SystemResolver final : public Resolver {
public:
    std::optional<Ipv4Address> LookupName(const CString& name) const override;
    std::optional<CString> LookupAddress(Ipv4Address address) const override;
};

// One process-wide instance; it keeps no state.
const Resolver& GetSystemResolver();

// A dotted address is looked up in reverse: true with its name in *nameOut
// (nameOut untouched on failure; null is allowed and only the success is
// reported). Any other text is looked up forward: true with the first address
// in *addrOut. The forward lookup never writes nameOut, the reverse never
// addrOut.
bool ResolveHost(const CString& host, Ipv4Address* addrOut, CString* nameOut,
                 const Resolver& resolver = GetSystemResolver());
