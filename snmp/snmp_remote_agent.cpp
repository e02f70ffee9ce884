/*
 * Turns a host and a community into layer handles and enters the agent in a session, its own or a
 * shared one. Send files a request under its id before the PDU leaves, the session's receive
 * thread looks it up there, and Forget takes it out when the exchange ends. The session lock
 * guards that id map, while m_boundLock guards the wider set of requests that merely point here.
 * Teardown keeps a fixed order: requests, ids, registration, handles, then an owned session.
 */
#include "snmp/snmp_remote_agent.h"

#include <cstring>

#include "snmp/host_lookup.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_request.h"
#include "snmp/snmp_session.h"
#include "snmp/snmp_texts.h"
#include "snmp/snmp_trace_log.h"

namespace {

constexpr int kLocalFailure = 5;
constexpr int kOwnError = int(SNMPAPI_OTHER_ERROR);

} // namespace

SNMPRemoteAgent::SNMPRemoteAgent(const CString& host, const CString& community, int port,
                                 SNMPSession* session)
    : m_host(host), m_community(community), m_port(port), m_session(session)
{
    if (!m_session) {
        try {
            m_ownSession = std::make_unique<SNMPSession>();
        } catch (SNMPException* caught) {
            SNMP_THROW_WITH_CAUSE(kOwnError, "Could not create WinSNMP session",
                                  std::unique_ptr<SNMPExceptionBase>(caught));
        }
        m_session = m_ownSession.get();
        m_ownsSession = true;
    }
    // From here on a throw destroys an own session with the members.
    const HSNMP_SESSION h = m_session->GetHandle();
    if (h == 0)
        SNMP_THROW(int(SnmpGetLastError(0)), "Invalid session");
    m_entity.Reset(SnmpStrToEntity(h, m_host.c_str()));
    if (!m_entity) {
        // Reached only when the layer cannot convert the host as written; the looked-up address is
        // then converted instead.
        const CString address = snmp_client::LookUpHostAddress(m_host);
        if (address.IsEmpty())
            SNMP_THROW(kOwnError, "Could not get host by name");
        m_entity.Reset(SnmpStrToEntity(h, address.c_str()));
        if (!m_entity)
            SNMP_THROW(int(SnmpGetLastError(h)), "Could not convert remote agent address to entity");
    }
    if (m_port != 0 && SnmpSetPort(m_entity.Get(), smiUINT32(m_port)) != SNMPAPI_SUCCESS)
        SNMP_THROW(int(SnmpGetLastError(h)), "Could not set remote agent port");
    // The community as an octet string of its characters up to the first NUL.
    const char* name = m_community.c_str();
    const smiOCTETS octets{smiUINT32(std::strlen(name)),
                           reinterpret_cast<smiBYTE*>(const_cast<char*>(name))};
    m_context.Reset(SnmpStrToContext(h, &octets));
    if (!m_context)
        SNMP_THROW(int(SnmpGetLastError(h)), "Could not convert community name to context");
    {
        // Registration comes last because a throwing constructor runs no destructor, and the
        // session would be left pointing to an agent that no longer exists.
        std::lock_guard lock(m_session->Lock());
        m_session->RegisterAgent(this);
        m_registered = true;
    }
}

SNMPRemoteAgent::~SNMPRemoteAgent()
{
    std::set<SNMPRequest*> bound;
    {
        // Swapping the set out lets the loop run without m_boundLock while each request takes the
        // session lock.
        std::lock_guard lock(m_boundLock);
        bound.swap(m_boundRequests);
    }
    for (SNMPRequest* request : bound)
        request->OnAgentGone();
    ForgetAll();
    Unregister();
    if (m_ownsSession && m_session)
        m_ownSession.reset();
}

void SNMPRemoteAgent::ForgetAll()
{
    // Forget does nothing without a session, so this test keeps the loop from spinning forever on
    // a map that cannot shrink.
    while (m_session && !m_requests.empty())
        Forget(m_requests.begin()->first);
}

void SNMPRemoteAgent::Unregister()
{
    if (!m_registered)
        return;
    // The session finds the agent by its entity and context, so the entry has to go before the
    // handles are released.
    m_session->UnregisterAgent(this);
    m_context.Reset();
    m_entity.Reset();
    m_registered = false;
}

void SNMPRemoteAgent::Detach()
{
    ForgetAll();
    Unregister();
    // Cleared last, since both calls above need the session. m_ownSession stays, because the
    // session running Close may be that very object.
    m_session = nullptr;
    m_ownsSession = false;
}

void SNMPRemoteAgent::Send(SNMPRequest* request)
{
    if (!m_registered) {
        request->Complete(kLocalFailure, true);
        SNMP_THROW(kOwnError, "Not initialized");
    }
    const HSNMP_SESSION h = m_session->GetHandle();
    {
        // Filed before sending: the receive thread may get the answer before SnmpSendMsg returns
        // and would drop it if the id were unknown.
        std::lock_guard lock(m_session->Lock());
        m_requests[request->GetRequestId()] = request;
    }
    if (g_SNMPTraceLog.IsEnabled()) {
        smiINT type = 0;
        smiINT32 id = 0;
        smiINT status = 0;
        smiINT index = 0;
        HSNMP_VBL list = 0;
        if (SnmpGetPduData(request->GetPdu(), &type, &id, &status, &index, &list) == SNMPAPI_SUCCESS) {
            const snmp_client::VblHandle bindings(list);
            g_SNMPTraceLog.Log("tx " + SNMPPduToString(m_entity.Get(), 0, type, id, status,
                                                       bindings.Get(), true));
        }
    }
    // A refused send is not thrown: the request ends in ERROR with status 5, and its id stays
    // filed until it is forgotten.
    if (SnmpSendMsg(h, 0, m_entity.Get(), m_context.Get(), request->GetPdu()) != SNMPAPI_SUCCESS)
        request->Complete(kLocalFailure, true);
}

void SNMPRemoteAgent::Forget(smiINT32 requestId)
{
    if (!m_session)
        return;
    std::lock_guard lock(m_session->Lock());
    auto found = m_requests.find(requestId);
    if (found == m_requests.end())
        return;
    SnmpCancelMsg(m_session->GetHandle(), requestId);
    m_requests.erase(found);
}

SNMPRequest* SNMPRemoteAgent::FindRequest(smiINT32 requestId)
{
    // Takes no lock itself. The caller holds the session lock while it uses the pointer, because a
    // request's destructor waits for that lock.
    auto found = m_requests.find(requestId);
    return found == m_requests.end() ? nullptr : found->second;
}

CString SNMPRemoteAgent::ToString() const
{
    CString text = "Remote Agent " + m_host;
    // Host router1 with port 1161 gives "Remote Agent router1:1161"; port 0 leaves the suffix out.
    if (m_port != 0) {
        CString port;
        port.Format(":%d", m_port);
        text += port;
    }
    return text;
}

void SNMPRemoteAgent::BindRequest(SNMPRequest* request)
{
    std::lock_guard lock(m_boundLock);
    m_boundRequests.insert(request);
}

void SNMPRemoteAgent::UnbindRequest(SNMPRequest* request)
{
    std::lock_guard lock(m_boundLock);
    m_boundRequests.erase(request);
}
