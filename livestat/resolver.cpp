/*
 * Translates host names to IPv4 addresses and back through the system's blocking lookups.
 * ResolveHost picks the direction from the kind of host text and calls one of the two virtual
 * lookups, so a substitute resolver is used in the same way. Addresses are swapped between host
 * and network byte order only at the socket structures.
 */
#include "livestat/resolver.h"

#include <cstring>
#include <memory>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

struct AddrInfoDeleter {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};

} // namespace

std::optional<Ipv4Address> SystemResolver::LookupName(const CString& name) const
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type avoids a repeated entry per type for the same address; no socket is
    // opened.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0)
        return std::nullopt;
    // Owns the list from here on, so both returns below free it.
    const std::unique_ptr<addrinfo, AddrInfoDeleter> list(found);
    for (const addrinfo* entry = list.get(); entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in))
            continue;
        sockaddr_in address{};
        std::memcpy(&address, entry->ai_addr, sizeof address);
        return Ipv4Address::FromHostOrder(ntohl(address.sin_addr.s_addr));
    }
    return std::nullopt;
}

std::optional<CString> SystemResolver::LookupAddress(Ipv4Address address) const
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = htonl(address.ToHostOrder());
    char name[NI_MAXHOST] = {};
    // NI_NAMEREQD turns a missing name into an error; otherwise the numeric address would come
    // back as if it were the name.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress, name,
                      sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
        return std::nullopt;
    return CString(name);
}

const Resolver& GetSystemResolver()
{
    static const SystemResolver resolver;
    return resolver;
}

bool ResolveHost(const CString& host, Ipv4Address* addrOut, CString* nameOut, const Resolver& resolver)
{
    Ipv4Address dotted;
    switch (ClassifyHostText(host, &dotted)) {
    case HostTextKind::Dotted: {
        auto name = resolver.LookupAddress(dotted);
        if (!name)
            return false;
        if (nameOut)
            *nameOut = std::move(*name);
        return true;
    }
    case HostTextKind::Name: {
        const auto address = resolver.LookupName(host);
        if (!address)
            return false;
        // Null is accepted here too; the caller then learns only that the name resolves.
        if (addrOut)
            *addrOut = *address;
        return true;
    }
    case HostTextKind::Invalid:
        break;
    }
    return false;
}
