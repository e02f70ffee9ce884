// A registration for the traps of one remote agent. Received traps reach
// SNMPSession::OnTrap of the agent's session, not this object.
#pragma once

#include <memory>

#include "platform/cstring.h"
#include "snmp/snmp_layer_handles.h"

class SNMPRemoteAgent;

class SNMPTrap {
public:
    // An empty OID text stands for every trap; another text must be an OID
    // (throws SNMPException* otherwise).
    SNMPTrap(const CString& oidText, SNMPRemoteAgent* agent);
    virtual ~SNMPTrap();
    SNMPTrap(const SNMPTrap&) = delete;
    SNMPTrap& operator=(const SNMPTrap&) = delete;

    std::unique_ptr<SNMPTrap> Clone() const;
    CString ToString() const;
    // Registers with the layer for the agent (null keeps the current one).
    void Register(SNMPRemoteAgent* agent = nullptr);
    // Only forgets that it registered; the layer keeps the registration until
    // the session closes.
    void Unregister();
    bool IsRegistered() const { return m_registered; }

private:
    CString m_oidText;
    snmp_client::OwnedOid m_oid;
    SNMPRemoteAgent* m_agent;
    bool m_registered = false;
};
