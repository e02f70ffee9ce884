// Turns a host name into a dotted IPv4 address for the remote agent. Tests
// put a lookup of their own in place, so that no name reaches a real resolver.
#pragma once

#include "platform/cstring.h"

namespace snmp_client {

// The first IPv4 address of the host in dotted form; empty when it has none.
// Numeric text is never looked up: a dotted address is its four decimal
// numbers, as the probes read it, and other numeric text ("10.1", "0x7f.1")
// or an empty name has none.
CString LookUpHostAddress(const CString& host);

// The lookup of names; null restores the system's resolver.
using HostLookup = CString (*)(const CString& host);
void SetHostLookup(HostLookup lookup);

} // namespace snmp_client
