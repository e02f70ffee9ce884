// Turns a host name into a dotted IPv4 address for the remote agent. Tests
// put a lookup of their own in place, so that no name reaches a real resolver.
#pragma once

#include "platform/cstring.h"

namespace snmp_client {

// The first IPv4 address of the host in dotted form; empty when it has none.
// An empty name has none.
CString LookUpHostAddress(const CString& host);

using HostLookup = CString (*)(const CString& host);
// Null restores the system's resolver.
void SetHostLookup(HostLookup lookup);

} // namespace snmp_client
