// SNMPv1 traps handed to sessions in the SNMPv2 form, as receivers of
// notifications expect them.
#pragma once

#include "platform/snmp/ber_message.h"

namespace snmp_layer {

// Rewrites a Trap-PDU (0xA4) into a TRAP (0xA7) with request id 0:
// sysUpTime.0, snmpTrapOID.0 (a generic trap g below 6 gives
// 1.3.6.1.6.3.1.1.5.(g+1), 6 gives enterprise.0.specific), the trap's own
// bindings, and snmpTrapEnterprise.0 last. False for a generic trap outside
// 0..6 or a trap OID that would be too long.
bool TranslateV1Trap(snmp_ber::Pdu& pdu);

// The trap OID of a TRAP or INFORM: the value of its second binding when
// that is snmpTrapOID.0; empty when there is none.
std::vector<std::uint32_t> TrapOidOf(const snmp_ber::Pdu& pdu);

} // namespace snmp_layer
