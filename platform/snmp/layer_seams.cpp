/*
 * Sets and reads the process-wide settings and counters that live outside LayerState, so none of
 * these calls needs a started layer. The port and the counters are atomics used without the lock;
 * the rest is guarded by it.
 */
#include <arpa/inet.h>

#include "platform/snmp/layer_state.h"

namespace snmp_layer {

void SetDefaultAgentPort(std::uint16_t port) { Globals().agentPort = port; }

std::uint16_t DefaultAgentPort() { return Globals().agentPort; }

bool SetTrapListenAddress(const char* ipv4, std::uint16_t port)
{
    in_addr address{};
    if (!ipv4 || ::inet_pton(AF_INET, ipv4, &address) != 1)
        return false;
    std::lock_guard lock(Globals().lock);
    // An open trap listener keeps its address; UpdateTrapListener reads this one when it next
    // opens the socket.
    Globals().trapListen = Endpoint{ntohl(address.s_addr), port};
    return true;
}

void SetFaults(const FaultPlan& plan)
{
    std::lock_guard lock(Globals().lock);
    Globals().faults = plan;
}

std::uint64_t CallCount() { return Globals().calls.load(); }

LiveHandleCounts LiveHandles()
{
    LiveHandleCounts counts;
    counts.descriptors = Globals().descriptors.load();
    std::lock_guard lock(Globals().lock);
    // Without a started layer there are no records to count.
    if (const LayerState* state = Globals().state.get()) {
        counts.sessions = state->sessions.size();
        counts.entities = state->entities.size();
        counts.contexts = state->contexts.size();
        counts.pdus = state->pdus.size();
        counts.vbls = state->vbls.size();
    }
    return counts;
}

} // namespace snmp_layer
