/*
 * Rewrites a decoded SNMPv1 trap in place as an SNMPv2 trap, and reads the trap OID back out of
 * the v2 form. The translation puts that OID in the second binding, which is where the lookup
 * expects it, so translated and native v2 traps can be matched in the same way. All checks come
 * before the first change, so a refused PDU is left as it was.
 */
#include "platform/snmp/v1_trap_translation.h"

namespace snmp_layer {
namespace {

const std::vector<std::uint32_t> kSysUpTime{1, 3, 6, 1, 2, 1, 1, 3, 0};
const std::vector<std::uint32_t> kSnmpTrapOid{1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
const std::vector<std::uint32_t> kSnmpTrapEnterprise{1, 3, 6, 1, 6, 3, 1, 1, 4, 3, 0};
const std::vector<std::uint32_t> kGenericTraps{1, 3, 6, 1, 6, 3, 1, 1, 5};
constexpr std::int32_t kEnterpriseSpecific = 6;

snmp_ber::VarBind OidBinding(const std::vector<std::uint32_t>& name, std::vector<std::uint32_t> oid)
{
    snmp_ber::VarBind binding;
    binding.name = name;
    binding.value.syntax = 0x06;
    binding.value.oid = std::move(oid);
    return binding;
}

} // namespace

bool TranslateV1Trap(snmp_ber::Pdu& pdu)
{
    // This refers into the PDU itself, so the trap fields must not be reset until the last of them
    // has been read.
    const snmp_ber::V1TrapFields& trap = pdu.trap;
    if (pdu.type != 0xA4 || trap.genericTrap < 0 || trap.genericTrap > kEnterpriseSpecific)
        return false;
    std::vector<std::uint32_t> trapOid;
    // Generic trap 2 (linkDown) becomes 1.3.6.1.6.3.1.1.5.3, while enterprise 1.3.6.1.4.1.5 with
    // specific trap 7 becomes 1.3.6.1.4.1.5.0.7.
    if (trap.genericTrap == kEnterpriseSpecific) {
        trapOid = trap.enterprise;
        trapOid.push_back(0);
        trapOid.push_back(std::uint32_t(trap.specificTrap));
    } else {
        trapOid = kGenericTraps;
        trapOid.push_back(std::uint32_t(trap.genericTrap + 1));
    }
    // The two arcs appended to a long enterprise OID can take it past the limit.
    if (trapOid.size() > snmp_ber::kMaxOidArcs)
        return false;

    std::vector<snmp_ber::VarBind> bindings;
    bindings.reserve(pdu.bindings.size() + 3);
    snmp_ber::VarBind upTime;
    upTime.name = kSysUpTime;
    upTime.value.syntax = 0x43;
    upTime.value.number = trap.timeStamp;
    bindings.push_back(std::move(upTime));
    bindings.push_back(OidBinding(kSnmpTrapOid, std::move(trapOid)));
    // The original bindings are moved from, so nothing may fail after this point.
    for (snmp_ber::VarBind& binding : pdu.bindings)
        bindings.push_back(std::move(binding));
    bindings.push_back(OidBinding(kSnmpTrapEnterprise, trap.enterprise));

    pdu.type = 0xA7;
    pdu.requestId = 0;
    pdu.errorStatus = 0;
    pdu.errorIndex = 0;
    pdu.bindings = std::move(bindings);
    pdu.trap = snmp_ber::V1TrapFields{};
    return true;
}

// The first binding is not checked. An empty result means there is no trap OID in the expected
// place.
std::vector<std::uint32_t> TrapOidOf(const snmp_ber::Pdu& pdu)
{
    if (pdu.bindings.size() < 2 || pdu.bindings[1].name != kSnmpTrapOid
        || pdu.bindings[1].value.syntax != 0x06)
        return {};
    return pdu.bindings[1].value.oid;
}

} // namespace snmp_layer
