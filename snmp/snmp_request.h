// One SNMP request: its PDU type and objects, the PDU built from them, the
// values received and a state the owner reads after waiting. The owner's
// thread builds, sends and waits; the receive thread adds the values and
// completes the request.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/cstring.h"
#include "platform/snmp/snmp_api.h"
#include "snmp/snmp_event.h"
#include "snmp/snmp_layer_handles.h"
#include "snmp/snmp_object.h"

class SNMPRemoteAgent;
class SNMPRequestSet;

enum class SNMPRequestState : int {
    NONE = 0,
    ONGOING = 1,
    TIMEDOUT = 3,
    SUCCEEDED = 4,
    ERROR = 5,
    CANCELLED = 6,
};

class SNMPRequest {
public:
    // Copies the count objects; the agent may be given now or to Execute.
    SNMPRequest(int pduType, const SNMPObject* objects, int count, SNMPRemoteAgent* agent);
    virtual ~SNMPRequest();
    SNMPRequest(const SNMPRequest&) = delete;
    SNMPRequest& operator=(const SNMPRequest&) = delete;

    // Same PDU type and agent, copies of the objects, state NONE, no results.
    std::unique_ptr<SNMPRequest> Clone() const;

    // Builds the list and the PDU and sends them through the agent (null keeps
    // the current one); an ONGOING exchange is cancelled first. Throws
    // SNMPException* on a local failure, leaving the request ERROR.
    void Execute(SNMPRemoteAgent* agent = nullptr);
    // Waits at most ms for the completion and ends the exchange: no response
    // reaches the request afterwards. Still ONGOING then: TIMEDOUT.
    void Wait(unsigned ms);
    void Cancel();

    // Called by the session and the agent.
    void Complete(int errorStatus, bool trace);
    void AddResult(const SNMPObject& object);
    // The agent is being destroyed: an ONGOING exchange ends CANCELLED.
    void OnAgentGone();

    CString ErrorStatusText() const;
    CString ToString() const;

    SNMPRequestState GetState() const { return m_state; }
    int GetErrorStatus() const { return m_errorStatus; }
    smiINT32 GetRequestId() const { return m_requestId; }
    int GetPduType() const { return m_pduType; }
    HSNMP_PDU GetPdu() const { return m_pdu.Get(); }
    SNMPRemoteAgent* GetAgent() const { return m_agent; }
    const std::vector<std::unique_ptr<SNMPObject>>& GetObjects() const { return m_objects; }
    // Read after Wait has returned.
    const std::vector<std::unique_ptr<SNMPObject>>& GetResults() const { return m_results; }

private:
    friend class SNMPRequestSet;

    std::unique_lock<std::recursive_mutex> LockSession() const;
    void BindAgent(SNMPRemoteAgent* agent);
    // Fails the execution: request id 0, state ERROR with this status.
    void FailLocally(int errorStatus);
    // The end of a wait: forget the id, reset the event, release the message.
    void EndExchange();
    void ReleaseMessage();

    std::vector<std::unique_ptr<SNMPObject>> m_results;
    std::vector<std::unique_ptr<SNMPObject>> m_objects;
    snmp_client::PduHandle m_pdu;
    snmp_client::VblHandle m_vbl;
    snmp_client::ManualResetEvent m_event;
    smiINT32 m_requestId = 0;
    int m_errorStatus = 0;
    std::atomic<SNMPRequestState> m_state{SNMPRequestState::NONE};
    int m_pduType;
    SNMPRemoteAgent* m_agent = nullptr;
};
