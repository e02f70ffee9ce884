/*
 * Runs a group of cloned requests as one: each is sent in turn, then all are waited for against a
 * common deadline. Results are read from the set's own copies, not from the requests passed to
 * Add. WaitAll follows ExecuteAll and ends every exchange, which also takes the ids out of the
 * agents.
 */
#include "snmp/snmp_request_set.h"

#include <chrono>

#include "snmp/joined_text.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_trace_log.h"

SNMPRequestSet::~SNMPRequestSet()
{
    Clear();
}

void SNMPRequestSet::Clear()
{
    for (auto& request : m_requests)
        request.reset();
    m_requests.clear();
}

void SNMPRequestSet::Add(const SNMPRequest& request)
{
    m_requests.push_back(request.Clone());
}

int SNMPRequestSet::ExecuteAll(SNMPRemoteAgent* agent)
{
    // If one throws, those before it stay ONGOING and those after it are not started.
    for (auto& request : m_requests)
        request->Execute(agent);
    return int(m_requests.size());
}

int SNMPRequestSet::CancelAll()
{
    for (auto& request : m_requests)
        request->Cancel();
    // Counts every request in the set, including those that were not ONGOING and so were left
    // alone.
    return int(m_requests.size());
}

void SNMPRequestSet::WaitAll(unsigned ms)
{
    if (m_requests.size() > kMaxWaited)
        SNMP_THROW(int(SNMPAPI_OTHER_ERROR), "Cannot wait for that many requests");
    // Like the platform's wait for several objects, a wait for none fails.
    if (m_requests.empty())
        SNMP_THROW(int(SNMPAPI_OTHER_ERROR), "Wait failed");
    // One deadline for all: three requests with ms 2000 take at most about two seconds together,
    // not six.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (auto& request : m_requests)
        request->m_event.WaitUntil(deadline);
    for (auto& request : m_requests) {
        // The lock is held from forgetting the id to the state check, so no completion can come
        // between them. A request that finished after the deadline but before this point keeps its
        // result.
        auto lock = request->LockSession();
        request->EndExchange();
        if (request->m_state == SNMPRequestState::ONGOING) {
            request->m_state = SNMPRequestState::TIMEDOUT;
            request->m_errorStatus = 0;
            if (g_SNMPTraceLog.IsEnabled()) {
                CString line;
                line.Format("rx < timeout(%d, %u)", request->m_requestId, ms);
                g_SNMPTraceLog.Log(line);
            }
        }
        request->m_requestId = 0;
    }
}

bool SNMPRequestSet::IsComplete() const
{
    // True for an empty set, and requests never executed or ended by an error count as complete
    // too.
    for (const auto& request : m_requests)
        if (request->GetState() == SNMPRequestState::ONGOING)
            return false;
    return true;
}

CString SNMPRequestSet::ToString() const
{
    CString text = "Request Set: [";
    AppendJoined(text, m_requests, [](const SNMPRequest& member) { return member.ToString(); });
    return text + "]";
}
