/*
 * Opens a layer session and routes what arrives on it. The layer calls NotificationCallback with
 * the session as client data; OnNotification fetches the PDU, finds the agent by source entity and
 * context, then the request by id, and fills and completes it. Traps and informs skip the request
 * and go to OnTrap binding by binding. The session lock is held throughout the dispatch, so a
 * request cannot be destroyed while it is being filled.
 */
#include "snmp/snmp_session.h"

#include "snmp/snmp_exception.h"
#include "snmp/snmp_layer_handles.h"
#include "snmp/snmp_manager.h"
#include "snmp/snmp_object.h"
#include "snmp/snmp_remote_agent.h"
#include "snmp/snmp_request.h"
#include "snmp/snmp_texts.h"
#include "snmp/snmp_trace_log.h"

namespace {

constexpr int kLocalFailure = 5;

// The name of a received binding as text; empty leaves the object without OID.
CString OidText(const smiOID& name)
{
    char text[SNMP_OID_TEXT_SIZE];
    if (SnmpOidToStr(&name, sizeof text, text) == SNMPAPI_FAILURE)
        return CString();
    return CString(text);
}

} // namespace

SNMPSession::SNMPSession()
{
    m_handle = SnmpCreateSession(nullptr, 0, &SNMPSession::NotificationCallback, this);
    if (m_handle == 0)
        SNMP_THROW(int(SnmpGetLastError(0)), "Could not create WinSNMP session");
    g_SNMPManager.RegisterSession(this);
}

SNMPSession::~SNMPSession()
{
    g_SNMPManager.UnregisterSession(this);
    // After an earlier explicit Close this finds no agents and handle 0, and does nothing more.
    Close();
}

SNMPAPI_STATUS SNMPSession::Close()
{
    {
        std::lock_guard lock(m_lock);
        while (!m_agents.empty()) {
            // The key is copied because Detach unregisters the agent and so removes this map
            // entry, which would leave an iterator dangling. The erase below then finds nothing.
            const auto key = m_agents.begin()->first;
            SNMPRemoteAgent* agent = m_agents.begin()->second;
            agent->Detach();
            m_agents.erase(key);
        }
    }
    if (m_handle == 0)
        return SNMPAPI_FAILURE;
    // Called without m_lock: closing waits for running callbacks, and those need the lock to
    // finish.
    const SNMPAPI_STATUS result = SnmpClose(m_handle);
    m_handle = 0;
    return result;
}

void SNMPSession::RegisterAgent(SNMPRemoteAgent* agent)
{
    std::lock_guard lock(m_lock);
    m_agents[{agent->GetEntity(), agent->GetContext()}] = agent;
}

void SNMPSession::UnregisterAgent(SNMPRemoteAgent* agent)
{
    std::lock_guard lock(m_lock);
    auto found = m_agents.find({agent->GetEntity(), agent->GetContext()});
    // The pointer is compared so that an agent cannot remove another one registered later under
    // the same pair.
    if (found != m_agents.end() && found->second == agent)
        m_agents.erase(found);
}

SNMPRemoteAgent* SNMPSession::FindAgent(HSNMP_ENTITY entity, HSNMP_CONTEXT context)
{
    std::lock_guard lock(m_lock);
    auto found = m_agents.find({entity, context});
    return found == m_agents.end() ? nullptr : found->second;
}

SNMPAPI_STATUS SNMPSession::NotificationCallback(HSNMP_SESSION, void*, smiUINT32,
                                                 std::uintptr_t wParam, std::intptr_t lParam,
                                                 void* clientData)
{
    // Nothing is thrown on the receive thread: a failure there completes the
    // request as failed or leaves it to its waiter's time-out.
    try {
        static_cast<SNMPSession*>(clientData)->OnNotification(wParam, lParam);
    } catch (SNMPException* exception) {
        std::unique_ptr<SNMPException> discarded(exception);
    } catch (const std::exception&) {
    }
    return SNMPAPI_SUCCESS;
}

void SNMPSession::OnNotification(std::uintptr_t wParam, std::intptr_t lParam)
{
    if (wParam != 0)
        return;
    HSNMP_ENTITY source = 0;
    HSNMP_ENTITY destination = 0;
    HSNMP_CONTEXT context = 0;
    HSNMP_PDU received = 0;
    if (SnmpRecvMsg(m_handle, &source, &destination, &context, &received) != SNMPAPI_SUCCESS)
        return;
    // Freeing the PDU also frees the entities and the context that came with it.
    snmp_client::PduHandle pdu(received);
    std::lock_guard lock(m_lock);
    SNMPRemoteAgent* agent = FindAgent(source, context);

    smiINT type = 0;
    smiINT32 requestId = 0;
    smiINT errorStatus = 0;
    smiINT errorIndex = 0;
    HSNMP_VBL list = 0;
    if (SnmpGetPduData(pdu.Get(), &type, &requestId, &errorStatus, &errorIndex, &list)
        != SNMPAPI_SUCCESS) {
        // With the PDU unreadable, the id passed in lParam is the only way left to find the
        // request and fail it without waiting for its time-out.
        if (SNMPRequest* request = agent ? agent->FindRequest(smiINT32(lParam)) : nullptr)
            request->Complete(kLocalFailure, true);
        return;
    }
    snmp_client::VblHandle bindings(list);
    // The request is the one the PDU itself names.
    SNMPRequest* request = agent ? agent->FindRequest(requestId) : nullptr;
    if (g_SNMPTraceLog.IsEnabled()) {
        g_SNMPTraceLog.Log("rx " + SNMPPduToString(destination, source, type, requestId,
                                                   errorStatus, bindings.Get(), false));
    }
    switch (type) {
    case SNMP_PDU_RESPONSE:
        // No request means the id was forgotten after a time-out or a cancel, or the agent is
        // unknown; the response is dropped.
        if (!request)
            return;
        break;
    case SNMP_PDU_TRAP:
    case SNMP_PDU_INFORM:
        // Cleared even if the id matches a request in flight, because ids chosen by the other side
        // may coincide with ours.
        request = nullptr;
        break;
    default:
        return;
    }

    const smiUINT32 count = SnmpCountVbl(bindings.Get());
    // Bindings are numbered from 1, so a list of three is read at 1, 2 and 3.
    for (smiUINT32 i = 1; i <= count; ++i) {
        snmp_client::BindingCopy binding;
        if (SnmpGetVb(bindings.Get(), i, &binding.name, &binding.value) != SNMPAPI_SUCCESS) {
            // Results added so far remain, but the request ends in ERROR with status 5. The
            // message is released before the waiter is woken.
            bindings.Reset();
            pdu.Reset();
            if (request)
                request->Complete(kLocalFailure, true);
            return;
        }
        SNMPObject object;
        object.FromSmiValue(binding.value);
        // A name that cannot be set as an OID costs only the name: the value is still delivered,
        // in an object without OID.
        try {
            object.SetOid(OidText(binding.name));
        } catch (SNMPException* exception) {
            std::unique_ptr<SNMPException> discarded(exception);
        }
        if (request)
            request->AddResult(object);
        else
            OnTrap(object);
    }
    bindings.Reset();
    pdu.Reset();
    // Not traced again, since the whole PDU was logged above. The agent's own error status decides
    // between SUCCEEDED and ERROR.
    if (request)
        request->Complete(errorStatus, false);
}

// Ignores the binding. The object lives for one pass of the loop, so an override has to copy what
// it wants to keep.
void SNMPSession::OnTrap(SNMPObject&) {}
