/*
 * Creates, owns and destroys remote agents, handing out plain pointers that end with Clear or the
 * set.
 */
#include "snmp/snmp_remote_agent_set.h"

#include "snmp/joined_text.h"

SNMPRemoteAgentSet::~SNMPRemoteAgentSet()
{
    Clear();
}

SNMPRemoteAgent* SNMPRemoteAgentSet::Add(const CString& host, const CString& community, int port,
                                         SNMPSession* session)
{
    auto agent = std::make_unique<SNMPRemoteAgent>(host, community, port, session);
    // Each agent has its own heap allocation, so pointers returned earlier stay valid when the
    // vector grows.
    m_agents.push_back(std::move(agent));
    return m_agents.back().get();
}

void SNMPRemoteAgentSet::Clear()
{
    // Resetting one by one fixes the order of destruction, first to last.
    for (std::unique_ptr<SNMPRemoteAgent>& agent : m_agents)
        agent.reset();
    m_agents.clear();
}

CString SNMPRemoteAgentSet::ToString() const
{
    CString text = "Remote Agent Set: [";
    AppendJoined(text, m_agents, [](const SNMPRemoteAgent& member) { return member.ToString(); });
    return text + "]";
}
