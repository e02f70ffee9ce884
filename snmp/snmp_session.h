// One session of the SNMP layer: its handle, the remote agents that send
// through it, and the callback that hands each received PDU to its request
// or, for traps, to OnTrap. The callback runs on the layer's receive thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/snmp/snmp_api.h"

class SNMPObject;
class SNMPRemoteAgent;

class SNMPSession {
public:
    // Opens a layer session and registers it with g_SNMPManager; throws
    // SNMPException* when the layer refuses (also when it is not started).
    SNMPSession();
    // A subclass that overrides OnTrap closes the session in its own
    // destructor, so that no trap reaches a half-destroyed object.
    virtual ~SNMPSession();
    SNMPSession(const SNMPSession&) = delete;
    SNMPSession& operator=(const SNMPSession&) = delete;

    // Detaches the agents still registered, then closes the layer session;
    // returns once no callback of it runs. Never call it from OnTrap.
    SNMPAPI_STATUS Close();
    HSNMP_SESSION GetHandle() const { return m_handle; }

    // Agents are known by their entity and context together, so that two
    // agents with one community on one session stay apart.
    void RegisterAgent(SNMPRemoteAgent* agent);
    void UnregisterAgent(SNMPRemoteAgent* agent);
    SNMPRemoteAgent* FindAgent(HSNMP_ENTITY entity, HSNMP_CONTEXT context);

    static SNMPAPI_STATUS NotificationCallback(HSNMP_SESSION session, void* window,
                                               smiUINT32 message, std::uintptr_t wParam,
                                               std::intptr_t lParam, void* clientData);
    // Receives and dispatches one message; wParam other than 0 is ignored.
    void OnNotification(std::uintptr_t wParam, std::intptr_t lParam);
    // Each binding of a received TRAP or INFORM, under the session's lock.
    virtual void OnTrap(SNMPObject& object);

    // Guards the agents, their request maps and every state change of the
    // requests sent through them; the holder may take it again.
    std::recursive_mutex& Lock() { return m_lock; }

private:
    HSNMP_SESSION m_handle = 0;
    std::map<std::pair<HSNMP_ENTITY, HSNMP_CONTEXT>, SNMPRemoteAgent*> m_agents;
    std::recursive_mutex m_lock;
};
