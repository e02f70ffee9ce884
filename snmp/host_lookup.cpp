/*
 * Resolves host text to a dotted IPv4 address in two steps: the text is classified first, and only
 * a name goes on to a lookup, either the installed one or getaddrinfo. Invalid text and a failed
 * system lookup both give an empty string. The installed lookup is one atomic pointer for the
 * whole process.
 */
#include "snmp/host_lookup.h"

#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>

#include "platform/ipv4_address.h"

namespace snmp_client {
namespace {

std::atomic<HostLookup> g_lookup{nullptr};

// getaddrinfo is safe on several worker threads at once, unlike gethostbyname.
CString SystemLookup(const CString& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return CString();
    // Owns the list from here on, so the early return below frees it too.
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, ::freeaddrinfo);
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    if (!::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
        return CString();
    return CString(text);
}

} // namespace

CString LookUpHostAddress(const CString& host)
{
    Ipv4Address dotted;
    switch (ClassifyHostText(host, &dotted)) {
    case HostTextKind::Dotted:
        return dotted.ToString();
    case HostTextKind::Name: {
        // Loaded once, so that a concurrent SetHostLookup(nullptr) cannot clear it between the
        // test and the call.
        const HostLookup lookup = g_lookup.load();
        return lookup ? lookup(host) : SystemLookup(host);
    }
    case HostTextKind::Invalid:
        break;
    }
    return CString();
}

void SetHostLookup(HostLookup lookup) { g_lookup = lookup; }

} // namespace snmp_client
