// The layer's process-wide state, its handle bookkeeping and last errors.
#include "platform/snmp/layer_state.h"

#include <cerrno>
#include <new>

namespace snmp_layer {
namespace {

// One per thread, so a failure on one thread does not overwrite the code another is about to read.
thread_local smiUINT32 t_lastError = SNMPAPI_SUCCESS;

// Ignores reference counts: a closing session takes its records with it even if something still
// refers to them.
template <typename Map>
void EraseSessionHandles(Map& map, HSNMP_SESSION session)
{
    std::erase_if(map, [session](const auto& entry) { return entry.second.session == session; });
}

// An unknown handle is ignored, as in Release. That covers 0, which stands for no record and is
// never issued.
template <typename Map>
void Retain(Map& map, smiUINT32 handle)
{
    auto found = map.find(handle);
    if (found != map.end())
        ++found->second.references;
}

// The last reference removes the record.
template <typename Map>
void Release(Map& map, smiUINT32 handle)
{
    auto found = map.find(handle);
    if (found != map.end() && --found->second.references <= 0)
        map.erase(found);
}

} // namespace

LayerGlobals& Globals()
{
    // Placement new into a plain byte array registers no destructor, and the static pointer makes
    // the first call construct the object exactly once, even with several threads.
    alignas(LayerGlobals) static unsigned char storage[sizeof(LayerGlobals)];
    static LayerGlobals* const globals = ::new (storage) LayerGlobals();
    return *globals;
}

smiUINT32 ThreadLastError() { return t_lastError; }

SNMPAPI_STATUS Fail(smiUINT32 code, SessionRecord* session)
{
    t_lastError = code;
    if (session)
        session->lastError = code;
    return SNMPAPI_FAILURE;
}

SNMPAPI_STATUS Fail(smiUINT32 code, LayerState& state, HSNMP_SESSION session)
{
    return Fail(code, FindSession(state, session));
}

// All kinds of record draw from one number space, so a live handle names one record of one kind.
// Once the counter wraps, 0 and handles still in use are skipped. The number is not reserved until
// the caller inserts its record, so both steps belong under the same hold of the lock.
smiUINT32 NewHandle(LayerState& state)
{
    // Handles are not reused soon: a stale handle kept by a caller then fails
    // instead of reaching someone else's record.
    for (;;) {
        const smiUINT32 handle = state.nextHandle++;
        if (handle == 0)
            continue;
        if (!state.sessions.contains(handle) && !state.entities.contains(handle)
            && !state.contexts.contains(handle) && !state.vbls.contains(handle)
            && !state.pdus.contains(handle))
            return handle;
    }
}

SessionRecord* FindSession(LayerState& state, HSNMP_SESSION handle)
{
    auto found = state.sessions.find(handle);
    return found == state.sessions.end() ? nullptr : found->second.get();
}

void RetainEntity(LayerState& state, HSNMP_ENTITY entity) { Retain(state.entities, entity); }

void ReleaseEntity(LayerState& state, HSNMP_ENTITY entity) { Release(state.entities, entity); }

void RetainContext(LayerState& state, HSNMP_CONTEXT context) { Retain(state.contexts, context); }

void ReleaseContext(LayerState& state, HSNMP_CONTEXT context) { Release(state.contexts, context); }

HSNMP_ENTITY AddEntity(LayerState& state, HSNMP_SESSION session, Endpoint endpoint,
                       std::int32_t version)
{
    const HSNMP_ENTITY handle = NewHandle(state);
    EntityRecord& entity = state.entities[handle];
    entity.session = session;
    entity.endpoint = endpoint;
    entity.version = version;
    return handle;
}

// Clearing the handles makes a second call harmless, because releasing 0 does nothing.
void ReleaseOutstanding(LayerState& state, Outstanding& request)
{
    ReleaseEntity(state, request.entity);
    ReleaseContext(state, request.context);
    request.entity = 0;
    request.context = 0;
}

void ReleaseQueued(LayerState& state, QueuedMessage& message)
{
    ReleaseEntity(state, message.source);
    ReleaseContext(state, message.context);
    message.source = 0;
    message.context = 0;
}

void CloseSessionLocked(LayerState& state, HSNMP_SESSION handle)
{
    auto found = state.sessions.find(handle);
    if (found == state.sessions.end())
        return;
    // This copy keeps the record alive after the map entry is erased, until it moves to
    // closedSessions.
    std::shared_ptr<SessionRecord> session = found->second;
    state.sessions.erase(found);
    // No references are released one by one here; the session's entities and contexts are erased
    // as a whole below.
    session->queue.clear();
    session->outstanding.clear();
    session->registrations.clear();
    EraseSessionHandles(state.entities, handle);
    EraseSessionHandles(state.contexts, handle);
    EraseSessionHandles(state.vbls, handle);
    EraseSessionHandles(state.pdus, handle);
    state.closedSessions.push_back(std::move(session));
    // Must follow the removal of the session, whose registrations would otherwise still count as a
    // reason to listen.
    UpdateTrapListener(state);
    // Needed even if the trap listener did not change, since the session's own socket has to leave
    // the poll set.
    ++state.pollGeneration;
    state.wake.Signal();
}

// One socket serves the registrations of all sessions, so it opens with the first and closes after
// the last. Returns 0 on success or when nothing has to change. If opening fails, the generation
// stays as it was, because the poll set is still right.
smiUINT32 UpdateTrapListener(LayerState& state)
{
    bool wanted = false;
    for (const auto& entry : state.sessions)
        wanted = wanted || !entry.second->registrations.empty();
    if (wanted == state.trapSocket.IsOpen())
        return 0;
    if (!wanted) {
        // Parked instead of closed, as the receive thread may still be polling it. The fresh
        // UdpSocket leaves the listener plainly not open.
        state.closedSockets.push_back(std::move(state.trapSocket));
        state.trapSocket = UdpSocket();
    } else {
        int error = 0;
        if (!UdpSocket::Open(Globals().trapListen, state.trapSocket, &error))
            return error == EADDRINUSE ? SNMPAPI_TL_IN_USE : SNMPAPI_TL_RESOURCE_ERROR;
    }
    ++state.pollGeneration;
    state.wake.Signal();
    return 0;
}

// Waiting lets go of the lock, so the receive thread can rebuild its poll set, and other calls can
// change the state meanwhile. The receive thread itself returns at once, since it would be waiting
// for its own next turn.
void AwaitClosedSockets(LayerState& state, std::unique_lock<std::mutex>& lock)
{
    if (state.closedSockets.empty() || std::this_thread::get_id() == state.receiverId)
        return;
    // Fixed before the wait so that later changes do not prolong it: with 7 here, a set built for
    // 7 is enough even if the generation has reached 9.
    const std::uint64_t generation = state.pollGeneration;
    state.pollSetBuilt.wait(lock, [&] { return state.stopping || state.pollGenerationBuilt >= generation; });
}

} // namespace snmp_layer
