// Several requests executed and waited on together; the set owns copies of
// the requests added to it.
#pragma once

#include <memory>
#include <vector>

#include "platform/cstring.h"
#include "snmp/snmp_request.h"

class SNMPRemoteAgent;

class SNMPRequestSet {
public:
    // The most requests one WaitAll takes.
    static constexpr std::size_t kMaxWaited = 64;

    SNMPRequestSet() = default;
    virtual ~SNMPRequestSet();
    SNMPRequestSet(const SNMPRequestSet&) = delete;
    SNMPRequestSet& operator=(const SNMPRequestSet&) = delete;

    // Destroys the requests, first to last; an ONGOING one is cancelled.
    void Clear();
    // Adds a copy (SNMPRequest::Clone); the caller keeps its own request.
    void Add(const SNMPRequest& request);
    // Executes each request in turn; a throw ends the loop there.
    int ExecuteAll(SNMPRemoteAgent* agent = nullptr);
    int CancelAll();
    // Waits until every request has completed or ms has passed, then ends
    // each exchange as SNMPRequest::Wait does. Throws for more than 64
    // requests, and "Wait failed" for none.
    void WaitAll(unsigned ms);
    bool IsComplete() const;
    CString ToString() const;

    const std::vector<std::unique_ptr<SNMPRequest>>& GetRequests() const { return m_requests; }

private:
    std::vector<std::unique_ptr<SNMPRequest>> m_requests;
};
