// An owning list of remote agents, in the order they were added.
#pragma once

#include <memory>
#include <vector>

#include "platform/cstring.h"
#include "snmp/snmp_remote_agent.h"

class SNMPRemoteAgentSet {
public:
    SNMPRemoteAgentSet() = default;
    virtual ~SNMPRemoteAgentSet();
    SNMPRemoteAgentSet(const SNMPRemoteAgentSet&) = delete;
    SNMPRemoteAgentSet& operator=(const SNMPRemoteAgentSet&) = delete;

    // Throws what the agent's constructor throws; the set is then unchanged.
    SNMPRemoteAgent* Add(const CString& host, const CString& community, int port,
                         SNMPSession* session);
    void Clear();
    CString ToString() const;
    std::size_t GetCount() const { return m_agents.size(); }

private:
    std::vector<std::unique_ptr<SNMPRemoteAgent>> m_agents;
};
