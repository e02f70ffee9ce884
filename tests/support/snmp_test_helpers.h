// Small helpers the SNMP client's tests share.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/snmp/ber_message.h"
#include "snmp/snmp_exception.h"

namespace testing_support {

// Runs the call and returns the SNMPException it threw, or null when nothing
// was thrown.
template <typename Call>
std::unique_ptr<SNMPException> Thrown(Call call)
{
    try {
        call();
    } catch (SNMPException* exception) {
        return std::unique_ptr<SNMPException>(exception);
    }
    return nullptr;
}

// An INTEGER for a scripted agent's table.
inline snmp_ber::Value Integer(std::int32_t number)
{
    snmp_ber::Value value;
    value.syntax = 0x02;
    value.integer = number;
    return value;
}

// An enterprise-specific SNMPv1 trap of the test enterprise, community "public".
inline snmp_ber::Message V1Trap(std::int32_t specificTrap)
{
    snmp_ber::Message trap;
    trap.community = {'p', 'u', 'b', 'l', 'i', 'c'};
    trap.pdu.type = 0xA4;
    trap.pdu.trap.enterprise = {1, 3, 6, 1, 4, 1, 32473};
    trap.pdu.trap.genericTrap = 6;
    trap.pdu.trap.specificTrap = specificTrap;
    return trap;
}

} // namespace testing_support
