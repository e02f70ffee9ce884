// One remote SNMP agent: a host and a community reached through one session.
// It keeps the requests in flight by request id, so that the session can hand
// each response to its request.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/cstring.h"
#include "platform/snmp/snmp_api.h"
#include "snmp/snmp_layer_handles.h"

class SNMPRequest;
class SNMPSession;

class SNMPRemoteAgent {
public:
    // Port 0 keeps the layer's default port; without a session the agent opens
    // and owns one. Throws SNMPException* on any failure, leaving nothing open.
    SNMPRemoteAgent(const CString& host, const CString& community, int port, SNMPSession* session);
    // Completes its requests still in flight as cancelled and tells every
    // request that points at it that it is gone.
    virtual ~SNMPRemoteAgent();
    SNMPRemoteAgent(const SNMPRemoteAgent&) = delete;
    SNMPRemoteAgent& operator=(const SNMPRemoteAgent&) = delete;

    // Registers the request under its id, then sends its PDU. Throws "Not
    // initialized" through an agent that is not registered.
    void Send(SNMPRequest* request);
    // Cancels the id at the layer and drops it; nothing without a session.
    void Forget(smiINT32 requestId);
    SNMPRequest* FindRequest(smiINT32 requestId);
    virtual CString ToString() const;

    // Called by the session's Close, under its lock.
    void Detach();

    SNMPSession* GetSession() const { return m_session; }
    HSNMP_ENTITY GetEntity() const { return m_entity.Get(); }
    HSNMP_CONTEXT GetContext() const { return m_context.Get(); }
    const CString& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }
    bool IsRegistered() const { return m_registered; }

    // Requests that point at this agent, whether in flight or not.
    void BindRequest(SNMPRequest* request);
    void UnbindRequest(SNMPRequest* request);

private:
    void ForgetAll();
    void Unregister();

    CString m_host;
    CString m_community;
    int m_port;
    bool m_registered = false;
    bool m_ownsSession = false;
    SNMPSession* m_session;
    std::unique_ptr<SNMPSession> m_ownSession;
    // After the session, so that they are released before it closes.
    snmp_client::EntityHandle m_entity;
    snmp_client::ContextHandle m_context;
    std::map<smiINT32, SNMPRequest*> m_requests;
    std::set<SNMPRequest*> m_boundRequests;
    std::mutex m_boundLock;
};
