// Settings and probes of the SNMP layer for tests and tools: the default ports,
// injected failures, a count of calls and the number of live handles.
#pragma once

#include <cstdint>

#include "platform/snmp/snmp_api.h"

namespace snmp_layer {

// The port of entities made by SnmpStrToEntity (161 unless changed).
void SetDefaultAgentPort(std::uint16_t port);
std::uint16_t DefaultAgentPort();

// Where the trap listener binds when a registration opens it (0.0.0.0:162
// unless changed). Takes effect the next time the listener opens.
bool SetTrapListenAddress(const char* ipv4, std::uint16_t port);

// A code other than 0 makes the call fail with that code. getVbFailsAt n
// makes the n-th SnmpGetVb from now fail (once) with SNMPAPI_INDEX_INVALID.
struct FaultPlan {
    smiUINT32 startupError = 0;
    smiUINT32 createSessionError = 0;
    unsigned getVbFailsAt = 0;
};
void SetFaults(const FaultPlan& plan);

// Every call of the Snmp... interface counts one.
std::uint64_t CallCount();

struct LiveHandleCounts {
    std::uint64_t sessions = 0;
    std::uint64_t entities = 0;
    std::uint64_t contexts = 0;
    std::uint64_t pdus = 0;
    std::uint64_t vbls = 0;
    std::uint64_t descriptors = 0;
    friend bool operator==(const LiveHandleCounts&, const LiveHandleCounts&) = default;
};
LiveHandleCounts LiveHandles();

} // namespace snmp_layer
