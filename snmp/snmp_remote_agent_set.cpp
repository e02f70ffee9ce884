#include "snmp/snmp_remote_agent_set.h"

SNMPRemoteAgentSet::~SNMPRemoteAgentSet()
{
    Clear();
}

SNMPRemoteAgent* SNMPRemoteAgentSet::Add(const CString& host, const CString& community, int port,
                                         SNMPSession* session)
{
    auto agent = std::make_unique<SNMPRemoteAgent>(host, community, port, session);
    m_agents.push_back(std::move(agent));
    return m_agents.back().get();
}

void SNMPRemoteAgentSet::Clear()
{
    for (std::unique_ptr<SNMPRemoteAgent>& agent : m_agents)
        agent.reset();
    m_agents.clear();
}

CString SNMPRemoteAgentSet::ToString() const
{
    CString text = "Remote Agent Set: [";
    for (std::size_t i = 0; i < m_agents.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += m_agents[i]->ToString();
    }
    return text + "]";
}
