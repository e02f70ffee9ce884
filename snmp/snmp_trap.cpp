/*
 * Holds an OID filter and an agent, and asks the SNMP layer to deliver matching traps to that
 * agent's session. The text is converted once, on construction; Register then uses the converted
 * OID and raises a flag that keeps it from registering twice.
 */
#include "snmp/snmp_trap.h"

#include "snmp/snmp_exception.h"
#include "snmp/snmp_remote_agent.h"
#include "snmp/snmp_session.h"
#include "snmp/snmp_trace_log.h"

SNMPTrap::SNMPTrap(const CString& oidText, SNMPRemoteAgent* agent)
    : m_oidText(oidText), m_agent(agent)
{
    if (!m_oidText.IsEmpty() && SnmpStrToOid(m_oidText.c_str(), m_oid.Out()) == SNMPAPI_FAILURE) {
        m_oid.Reset();
        SNMP_THROW(int(SnmpGetLastError(0)), "Could not convert OID from string representation");
    }
}

SNMPTrap::~SNMPTrap()
{
    Unregister();
}

std::unique_ptr<SNMPTrap> SNMPTrap::Clone() const
{
    // The copy converts the text again and starts out unregistered, whatever the state of this
    // object.
    return std::make_unique<SNMPTrap>(m_oidText, m_agent);
}

CString SNMPTrap::ToString() const
{
    return "Trap: [" + m_oidText + "]";
}

void SNMPTrap::Register(SNMPRemoteAgent* agent)
{
    // A null agent also differs from a held one, so the flag drops and the same agent is
    // registered anew.
    if (agent != m_agent) {
        Unregister();
        if (agent)
            m_agent = agent;
    }
    if (!m_agent || m_registered)
        return;
    if (g_SNMPTraceLog.IsEnabled())
        g_SNMPTraceLog.Log("trap on < " + m_agent->GetHost() + " " + m_oidText);
    SNMPSession* session = m_agent->GetSession();
    const HSNMP_SESSION h = session ? session->GetHandle() : 0;
    // A null OID asks the layer for every trap.
    const smiOID* oid = m_oidText.IsEmpty() ? nullptr : &m_oid.Get();
    if (SnmpRegister(h, 0, m_agent->GetEntity(), m_agent->GetContext(), oid, SNMPAPI_ON)
        != SNMPAPI_SUCCESS)
        SNMP_THROW(int(SnmpGetLastError(h)), "Could not register trap");
    // Reached only on success; after a throw the flag is still false and Register can be tried
    // again.
    m_registered = true;
}

void SNMPTrap::Unregister()
{
    m_registered = false;
}
