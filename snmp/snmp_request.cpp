/*
 * Runs one SNMP exchange from building the message to its end. Execute builds the bindings list
 * and the PDU, stores the id the layer gave it and passes the request to its agent; the receive
 * thread then adds results and calls Complete, which sets the event that Wait sleeps on. An
 * exchange ends only out of ONGOING, so whichever of completion, time-out, cancellation or loss of
 * the agent comes later finds nothing left to complete. State changes are made under the session
 * lock, which is recursive because these methods call one another while holding it.
 */
#include "snmp/snmp_request.h"

#include "snmp/joined_text.h"
#include "snmp/smi_value_holder.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_remote_agent.h"
#include "snmp/snmp_session.h"
#include "snmp/snmp_texts.h"
#include "snmp/snmp_trace_log.h"

namespace {

constexpr int kLocalFailure = 5;

const char* StateName(SNMPRequestState state)
{
    switch (state) {
    case SNMPRequestState::NONE: return "NONE";
    case SNMPRequestState::ONGOING: return "ONGOING";
    case SNMPRequestState::TIMEDOUT: return "TIMEDOUT";
    case SNMPRequestState::SUCCEEDED: return "SUCCEEDED";
    case SNMPRequestState::ERROR: return "ERROR";
    case SNMPRequestState::CANCELLED: return "CANCELLED";
    }
    return "?";
}

} // namespace

SNMPRequest::SNMPRequest(int pduType, const SNMPObject* objects, int count, SNMPRemoteAgent* agent)
    : m_pduType(pduType)
{
    // A null array gives a request without objects, whatever the count says.
    for (int i = 0; objects && i < count; ++i)
        m_objects.push_back(std::make_unique<SNMPObject>(objects[i]));
    BindAgent(agent);
}

SNMPRequest::~SNMPRequest()
{
    {
        // The receive thread completes a request under the session lock and
        // may still be signalling it after its state has changed: holding the
        // lock waits for it to leave. An exchange that was never waited for
        // still has its id outstanding; forgetting it keeps a late answer
        // from finding this request.
        auto lock = LockSession();
        if (m_state == SNMPRequestState::ONGOING)
            Cancel();
        else if (m_agent && m_requestId != 0)
            m_agent->Forget(m_requestId);
    }
    // Leaves the agent's bound set, so that a later end of the agent does not call OnAgentGone on
    // a destroyed request.
    BindAgent(nullptr);
    for (auto& object : m_objects)
        object.reset();
    for (auto& result : m_results)
        result.reset();
}

std::unique_ptr<SNMPRequest> SNMPRequest::Clone() const
{
    // Built without objects and filled afterwards, because the constructor wants a contiguous
    // array and m_objects holds separate allocations.
    auto copy = std::make_unique<SNMPRequest>(m_pduType, nullptr, 0, m_agent);
    for (const auto& object : m_objects)
        copy->m_objects.push_back(std::make_unique<SNMPObject>(*object));
    return copy;
}

std::unique_lock<std::recursive_mutex> SNMPRequest::LockSession() const
{
    // Without an agent or a session there is no mutex to take, and the caller gets an empty lock.
    if (m_agent && m_agent->GetSession())
        return std::unique_lock(m_agent->GetSession()->Lock());
    return {};
}

void SNMPRequest::BindAgent(SNMPRemoteAgent* agent)
{
    if (agent == m_agent)
        return;
    if (m_agent)
        m_agent->UnbindRequest(this);
    m_agent = agent;
    if (m_agent)
        m_agent->BindRequest(this);
}

void SNMPRequest::ReleaseMessage()
{
    m_pdu.Reset();
    m_vbl.Reset();
}

void SNMPRequest::FailLocally(int errorStatus)
{
    // Used only before Send, when no id has been filed with the agent, so there is nothing to
    // forget.
    auto lock = LockSession();
    ReleaseMessage();
    m_requestId = 0;
    m_errorStatus = errorStatus;
    m_state = SNMPRequestState::ERROR;
}

void SNMPRequest::Execute(SNMPRemoteAgent* agent)
{
    // Cancelling precedes BindAgent because the old id has to be forgotten at the agent that sent
    // it.
    if (m_state == SNMPRequestState::ONGOING)
        Cancel();
    m_results.clear();
    if (agent)
        BindAgent(agent);
    {
        // A completion left over from the last exchange must not end this one.
        auto lock = LockSession();
        // Complete ignores a request that is not ONGOING, so this state must be set before the
        // local failure below and before Send.
        m_state = SNMPRequestState::ONGOING;
        m_errorStatus = 0;
        m_event.Reset();
    }
    if (!m_agent || !m_agent->GetSession()) {
        Complete(kLocalFailure, true);
        SNMP_THROW(int(SNMPAPI_OTHER_ERROR), "Not initialized");
    }
    const HSNMP_SESSION h = m_agent->GetSession()->GetHandle();

    m_vbl.Reset(SnmpCreateVbl(h, nullptr, nullptr));
    if (!m_vbl) {
        // Read before FailLocally, whose release of the handles may call the layer again and
        // replace the last error.
        const int code = int(SnmpGetLastError(h));
        FailLocally(code);
        SNMP_THROW(code, "Could not create variable bindings list");
    }
    for (const auto& object : m_objects) {
        const smiOID* oid = object->GetOid();
        snmp_client::SmiValueHolder value;
        // Only a SET carries the objects' values; for other types the holder is passed as
        // constructed.
        if (m_pduType == SNMP_PDU_SET)
            object->ToSmiValue(value);
        // Index 0 appends the binding, so the list keeps the order of m_objects. An object without
        // OID fails the whole execution.
        if (!oid || SnmpSetVb(m_vbl.Get(), 0, oid, &value.Value()) == SNMPAPI_FAILURE) {
            const int code = int(SnmpGetLastError(h));
            FailLocally(kLocalFailure);
            SNMP_THROW(code, "Could not add object to the variable bindings list");
        }
    }
    // Request id 0 leaves the choice of an id to the layer; it is read back below.
    m_pdu.Reset(SnmpCreatePdu(h, m_pduType, 0, 0, 0, m_vbl.Get()));
    if (!m_pdu) {
        const int code = int(SnmpGetLastError(h));
        FailLocally(kLocalFailure);
        SNMP_THROW(code, "Could not create PDU");
    }
    smiINT32 requestId = 0;
    if (SnmpGetPduData(m_pdu.Get(), nullptr, &requestId, nullptr, nullptr, nullptr)
        != SNMPAPI_SUCCESS) {
        const int code = int(SnmpGetLastError(h));
        FailLocally(kLocalFailure);
        SNMP_THROW(code, "Could not query PDU request id");
    }
    // Must be stored before Send, which files the request under GetRequestId.
    m_requestId = requestId;
    m_agent->Send(this);
}

void SNMPRequest::Complete(int errorStatus, bool trace)
{
    auto lock = LockSession();
    // Drops a second or late completion, so a result already reached, such as TIMEDOUT or
    // CANCELLED, is not overwritten.
    if (m_state != SNMPRequestState::ONGOING)
        return;
    ReleaseMessage();
    // Status 0 gives SUCCEEDED; any other, say 2, gives ERROR and stays readable through
    // GetErrorStatus. The id remains filed until the exchange is ended.
    m_errorStatus = errorStatus;
    if (errorStatus == 0) {
        m_state = SNMPRequestState::SUCCEEDED;
    } else {
        m_state = SNMPRequestState::ERROR;
        if (trace && g_SNMPTraceLog.IsEnabled()) {
            CString line;
            line.Format("rx < error(%d, %d)", m_requestId, errorStatus);
            g_SNMPTraceLog.Log(line);
        }
    }
    // Set last, so that a woken waiter finds the final state and status.
    m_event.Set();
}

void SNMPRequest::AddResult(const SNMPObject& object)
{
    m_results.push_back(std::make_unique<SNMPObject>(object));
}

void SNMPRequest::EndExchange()
{
    // The caller holds the session lock. m_requestId is left as it is, because callers still print
    // it before setting it to 0.
    if (m_agent)
        m_agent->Forget(m_requestId);
    m_event.Reset();
    ReleaseMessage();
}

void SNMPRequest::Wait(unsigned ms)
{
    // Waits without the session lock, which the receive thread needs to add results and complete
    // the request.
    const bool completed = m_event.WaitFor(std::chrono::milliseconds(ms));
    auto lock = LockSession();
    EndExchange();
    // An expired wait ends TIMEDOUT with status 0. For id 17 and 2000 ms the trace line is "rx <
    // timeout(17, 2000)".
    if (!completed || m_state == SNMPRequestState::ONGOING) {
        m_errorStatus = 0;
        m_state = SNMPRequestState::TIMEDOUT;
        if (g_SNMPTraceLog.IsEnabled()) {
            CString line;
            line.Format("rx < timeout(%d, %u)", m_requestId, ms);
            g_SNMPTraceLog.Log(line);
        }
    }
    // Id 0 tells the destructor that nothing is left to forget.
    m_requestId = 0;
}

void SNMPRequest::Cancel()
{
    auto lock = LockSession();
    if (m_state != SNMPRequestState::ONGOING)
        return;
    // Forget needs the id, so it runs before the id is cleared; after it no answer can find this
    // request.
    if (m_agent)
        m_agent->Forget(m_requestId);
    if (g_SNMPTraceLog.IsEnabled()) {
        CString line;
        line.Format("rx < cancelled(%d)", m_requestId);
        g_SNMPTraceLog.Log(line);
    }
    m_requestId = 0;
    ReleaseMessage();
    m_errorStatus = 0;
    m_state = SNMPRequestState::CANCELLED;
    m_event.Reset();
}

void SNMPRequest::OnAgentGone()
{
    {
        auto lock = LockSession();
        if (m_state == SNMPRequestState::ONGOING) {
            m_agent->Forget(m_requestId);
            m_requestId = 0;
            ReleaseMessage();
            m_errorStatus = 0;
            m_state = SNMPRequestState::CANCELLED;
            // Wakes a thread still inside Wait, which Cancel does not do.
            m_event.Set();
        }
    }
    // No UnbindRequest here: the agent has already emptied its bound set before calling. Cleared
    // after the block, since LockSession reaches the mutex through m_agent.
    m_agent = nullptr;
}

CString SNMPRequest::ErrorStatusText() const
{
    return SNMPErrorStatusName(smiUINT32(m_errorStatus));
}

CString SNMPRequest::ToString() const
{
    CString status;
    // The status follows the state name directly, as in "SUCCEEDED(0) [".
    status.Format("(%d) [", m_errorStatus);
    CString text = SNMPPduTypeName(m_pduType) + " Request: " + StateName(m_state) + status;
    AppendJoined(text, m_objects, [](const SNMPObject& object) { return object.GetOidString(); });
    text += "] = [";
    AppendJoined(text, m_results, [](const SNMPObject& result) { return result.ToString(); });
    return text + "]";
}
