// The opening every call of the layer shares: count the call, hold the lock,
// refuse before SnmpStartup, find the record the handle names. Each failure
// is recorded as Fail does and returns SNMPAPI_FAILURE. Only the layer's own
// sources include this.
#pragma once

#include <memory>
#include <mutex>

#include "platform/snmp/layer_state.h"

namespace snmp_layer {

// Counts the call, then holds the layer's lock until it goes out of scope or
// the call lets the lock go through Lock().
class CallGuard {
public:
    CallGuard() : m_lock(Globals().lock, std::defer_lock)
    {
        CountCall();
        m_lock.lock();
        m_state = Globals().state.get();
    }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

    // Null before SnmpStartup.
    LayerState* State() const { return m_state; }
    std::unique_lock<std::mutex>& Lock() { return m_lock; }

private:
    std::unique_lock<std::mutex> m_lock;
    LayerState* m_state = nullptr;
};

// body(state) under the lock once the layer is started.
template <typename Body>
SNMPAPI_STATUS WithLayer(Body&& body)
{
    CallGuard call;
    if (!call.State())
        return Fail(SNMPAPI_NOT_INITIALIZED);
    return body(*call.State());
}

// body(lock, state, session) for calls that let the lock go: the shared
// session outlives a close by another thread meanwhile.
template <typename Body>
SNMPAPI_STATUS WithSessionAndLock(HSNMP_SESSION handle, Body&& body)
{
    CallGuard call;
    LayerState* state = call.State();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    auto found = state->sessions.find(handle);
    if (found == state->sessions.end())
        return Fail(SNMPAPI_SESSION_INVALID);
    const std::shared_ptr<SessionRecord> session = found->second;
    return body(call.Lock(), *state, session);
}

// body(state, session).
template <typename Body>
SNMPAPI_STATUS WithSession(HSNMP_SESSION handle, Body&& body)
{
    return WithLayer([&](LayerState& state) -> SNMPAPI_STATUS {
        SessionRecord* session = FindSession(state, handle);
        if (!session)
            return Fail(SNMPAPI_SESSION_INVALID);
        return body(state, *session);
    });
}

// Call it as f(handle, body): body(state, record) for the record of
// LayerState::*Records under handle; invalid is the code for a handle that
// names none.
template <auto Records, smiUINT32 invalid>
struct WithRecord {
    template <typename Body>
    SNMPAPI_STATUS operator()(smiUINT32 handle, Body&& body) const
    {
        return WithLayer([&](LayerState& state) -> SNMPAPI_STATUS {
            auto& records = state.*Records;
            auto found = records.find(handle);
            if (found == records.end())
                return Fail(invalid);
            return body(state, found->second);
        });
    }
};

inline constexpr WithRecord<&LayerState::entities, SNMPAPI_ENTITY_INVALID> WithEntity;
inline constexpr WithRecord<&LayerState::contexts, SNMPAPI_CONTEXT_INVALID> WithContext;
inline constexpr WithRecord<&LayerState::vbls, SNMPAPI_VBL_INVALID> WithVbl;
inline constexpr WithRecord<&LayerState::pdus, SNMPAPI_PDU_INVALID> WithPdu;

// Writes a caller's output; a null pointer is SNMPAPI_OPERATION_INVALID,
// recorded for the session when one is given.
inline SNMPAPI_STATUS PutOrFail(smiUINT32* out, smiUINT32 value, SessionRecord* session = nullptr)
{
    if (!out)
        return Fail(SNMPAPI_OPERATION_INVALID, session);
    *out = value;
    return SNMPAPI_SUCCESS;
}

} // namespace snmp_layer
