// Sessions and the messages they send and receive.
#include <algorithm>
#include <unordered_map>

#include "platform/snmp/call_guard.h"

using namespace snmp_layer;

namespace {

// True inside a session callback, since callbacks run on the receive thread. SnmpClose uses it to
// avoid waiting for itself.
bool IsOnReceiver(const LayerState& state)
{
    return std::this_thread::get_id() == state.receiverId;
}

// What a message of this type may carry in this version.
smiUINT32 CheckSendable(const snmp_ber::Pdu& pdu, std::int32_t version)
{
    switch (pdu.type) {
    case SNMP_PDU_GET:
    case SNMP_PDU_GETNEXT:
    case SNMP_PDU_SET:
        break;
    case SNMP_PDU_GETBULK:
    case SNMP_PDU_INFORM:
        if (version == snmp_ber::kVersion1)
            return SNMPAPI_OPERATION_INVALID;
        break;
    default:
        return SNMPAPI_OPERATION_INVALID;
    }
    for (const snmp_ber::VarBind& binding : pdu.bindings) {
        const std::uint8_t syntax = binding.value.syntax;
        // Refuses NOSUCHOBJECT and every syntax numbered above it. SNMP's exception values belong
        // in answers, not in requests.
        if (syntax >= SNMP_SYNTAX_NOSUCHOBJECT)
            return SNMPAPI_SYNTAX_INVALID;
        if (version == snmp_ber::kVersion1 && syntax == SNMP_SYNTAX_CNTR64)
            return SNMPAPI_SYNTAX_INVALID;
    }
    // Zero means sendable, which lets the caller test the result directly as an error code.
    return 0;
}

// The entity or context when it belongs to the session; null otherwise.
template <typename Record>
Record* FindOwned(std::unordered_map<smiUINT32, Record>& records, smiUINT32 handle,
                  HSNMP_SESSION session)
{
    // An unknown handle and one that belongs to another session get the same null, so callers
    // report both as invalid.
    auto found = records.find(handle);
    if (found == records.end() || found->second.session != session)
        return nullptr;
    return &found->second;
}

// The context handle is left out on purpose: two contexts with the same community string select
// the same traps and count as one registration.
bool SameRegistration(const TrapRegistration& a, const TrapRegistration& b)
{
    return a.senderAddress == b.senderAddress && a.community == b.community
           && a.notification == b.notification;
}

} // namespace

HSNMP_SESSION SnmpCreateSession(void* window, smiUINT32 /*message*/, SNMPAPI_CALLBACK callback,
                                void* clientData)
{
    return WithLayer([&](LayerState& state) {
        // A nonzero value in this setting makes the call fail with that error before a socket or
        // handle exists.
        if (Globals().faults.createSessionError != 0)
            return Fail(Globals().faults.createSessionError);
        // Delivery is by callback only, so a window is refused and a callback is required.
        if (window || !callback)
            return Fail(SNMPAPI_OPERATION_INVALID);
        auto session = std::make_shared<SessionRecord>();
        // One unconnected socket per session, so that it can reach several agents.
        if (!UdpSocket::Open(Endpoint{0, 0}, session->socket, nullptr))
            return Fail(SNMPAPI_TL_RESOURCE_ERROR);
        session->handle = NewHandle(state);
        session->callback = callback;
        session->clientData = clientData;
        state.sessions.emplace(session->handle, session);
        // The receiver rebuilds its poll set when the generation differs from the one it last saw.
        // It may be asleep in poll with no timeout, so without the signal the new socket could go
        // unwatched until something else woke it.
        ++state.pollGeneration;
        state.wake.Signal();
        return session->handle;
    });
}

// Outside the receive thread, this returns only after the session's running callback has ended, so
// clientData can then be released. From inside a callback that wait is skipped: the count drops
// only after the callback returns, so waiting there would never end.
SNMPAPI_STATUS SnmpClose(HSNMP_SESSION session)
{
    return WithSessionAndLock(session, [&](std::unique_lock<std::mutex>& lock, LayerState& state,
                                           const std::shared_ptr<SessionRecord>& record) {
        CloseSessionLocked(state, session);
        // No callback can start now; wait for one that runs, unless it is ours.
        if (!IsOnReceiver(state))
            state.callbacksDone.wait(lock, [&] { return record->runningCallbacks == 0; });
        AwaitClosedSockets(state, lock);
        return SNMPAPI_SUCCESS;
    });
}

// Validates and encodes under the lock, records the request as outstanding, then sends with the
// lock released. Success means that the socket took the datagram, not that the agent answered. The
// PDU stays with the caller and can be sent again.
SNMPAPI_STATUS SnmpSendMsg(HSNMP_SESSION session, HSNMP_ENTITY /*source*/, HSNMP_ENTITY destination,
                           HSNMP_CONTEXT context, HSNMP_PDU pdu)
{
    return WithSessionAndLock(session, [&](std::unique_lock<std::mutex>& lock, LayerState& state,
                                           const std::shared_ptr<SessionRecord>& record) {
        const EntityRecord* entity = FindOwned(state.entities, destination, session);
        if (!entity)
            return Fail(SNMPAPI_ENTITY_INVALID, record.get());
        const ContextRecord* community = FindOwned(state.contexts, context, session);
        if (!community)
            return Fail(SNMPAPI_CONTEXT_INVALID, record.get());
        auto pduFound = state.pdus.find(pdu);
        if (pduFound == state.pdus.end())
            return Fail(SNMPAPI_PDU_INVALID, record.get());

        snmp_ber::Message message;
        message.version = entity->version;
        message.community = community->community;
        // A copy, so the stored PDU keeps its contents while the message is taken apart below.
        message.pdu = pduFound->second.pdu;
        if (const smiUINT32 refused = CheckSendable(message.pdu, message.version))
            return Fail(refused, record.get());
        std::vector<std::uint8_t> datagram;
        switch (snmp_ber::EncodeMessage(message, datagram)) {
        case snmp_ber::EncodeResult::ok:
            break;
        case snmp_ber::EncodeResult::tooBig:
            return Fail(SNMPAPI_TL_PDU_TOO_BIG, record.get());
        case snmp_ber::EncodeResult::invalid:
            return Fail(SNMPAPI_PDU_INVALID, record.get());
        }

        // Outstanding before the datagram leaves, so that a quick answer finds it.
        const std::int32_t id = message.pdu.requestId;
        // Sending with an id that is still in flight in this session replaces the older request.
        // Its references are released first, as the map holds one entry per id.
        auto previous = record->outstanding.find(id);
        if (previous != record->outstanding.end()) {
            ReleaseOutstanding(state, previous->second);
            record->outstanding.erase(previous);
        }
        Outstanding& request = record->outstanding[id];
        // The receiver accepts an answer only if its sender, version and community equal these, so
        // they must be what the datagram really carries.
        request.agent = entity->endpoint;
        request.version = message.version;
        request.community = std::move(message.community);
        request.entity = destination;
        request.context = context;
        request.pduType = message.pdu.type;
        // Only GET answers are checked name by name against the request. GETNEXT and GETBULK
        // answers name other objects, so nothing is stored for them.
        if (request.pduType == SNMP_PDU_GET)
            for (const snmp_ber::VarBind& binding : message.pdu.bindings)
                request.names.push_back(binding.name);
        // Paired with ReleaseOutstanding on cancel, expiry or failed send. When an answer arrives,
        // these references instead move on with the queued message.
        RetainEntity(state, destination);
        RetainContext(state, context);
        if (state.retransmitMode == SNMPAPI_ON) {
            request.retransmits = true;
            request.datagram = datagram;
            request.retriesLeft = entity->retries;
            // The entity's timeout counts hundredths of a second: 500 becomes 5000 ms. The 10ull
            // makes the product 64 bits wide, so a large timeout does not wrap.
            request.interval = std::chrono::milliseconds(10ull * entity->timeout);
            request.deadline = Clock::now() + request.interval;
            // Makes the receiver work out its poll timeout again; otherwise it could sleep past
            // this deadline.
            state.wake.Signal();
        }
        // Copied while the lock is held. Once it is released, an answer or a cancel can erase the
        // entry and leave the request reference dangling.
        const Endpoint agent = request.agent;
        lock.unlock();

        if (record->socket.SendTo(agent, datagram))
            return SNMPAPI_SUCCESS;
        lock.lock();
        // The layer may have been shut down, or started anew, while the lock was free. State is
        // touched only if it is still the current one.
        if (Globals().state.get() == &state) {
            // Looked up again by id, because the entry may have been removed during the send.
            auto sent = record->outstanding.find(id);
            if (sent != record->outstanding.end()) {
                ReleaseOutstanding(state, sent->second);
                record->outstanding.erase(sent);
            }
        }
        return Fail(SNMPAPI_TL_UNDELIVERABLE, record.get());
    });
}

// Takes the oldest queued message, or fails with SNMPAPI_NOOP when there is none. Each output
// pointer may be null.
SNMPAPI_STATUS SnmpRecvMsg(HSNMP_SESSION session, HSNMP_ENTITY* source, HSNMP_ENTITY* destination,
                           HSNMP_CONTEXT* context, HSNMP_PDU* pdu)
{
    return WithSession(session, [&](LayerState& state, SessionRecord& record) {
        if (record.queue.empty())
            return Fail(SNMPAPI_NOOP, &record);
        QueuedMessage message = std::move(record.queue.front());
        record.queue.pop_front();

        // The PDU owns the handles that come with it; SnmpFreePdu releases them.
        PduRecord received;
        received.session = session;
        received.pdu = std::move(message.pdu);
        // An answer brings the entity its request was sent to, with the reference taken in
        // SnmpSendMsg, so nothing is retained again here. A trap is queued with source 0 and gets
        // a new entity made from the sender's endpoint.
        received.source = message.source != 0
                              ? message.source
                              : AddEntity(state, session, message.from, snmp_ber::kVersion1);
        received.destination = AddEntity(state, session, message.arrivedOn, snmp_ber::kVersion1);
        received.context = message.context;
        const HSNMP_PDU handle = NewHandle(state);
        if (source)
            *source = received.source;
        if (destination)
            *destination = received.destination;
        if (context)
            *context = received.context;
        if (pdu)
            *pdu = handle;
        state.pdus.emplace(handle, std::move(received));
        return SNMPAPI_SUCCESS;
    });
}

// Drops the request, so a later answer no longer matches and is ignored. An answer already queued
// is not withdrawn, and the call then reports SNMPAPI_NOOP because the request is no longer
// outstanding.
SNMPAPI_STATUS SnmpCancelMsg(HSNMP_SESSION session, smiINT32 requestId)
{
    return WithSession(session, [&](LayerState& state, SessionRecord& record) {
        auto found = record.outstanding.find(requestId);
        if (found == record.outstanding.end())
            return Fail(SNMPAPI_NOOP, &record);
        ReleaseOutstanding(state, found->second);
        record.outstanding.erase(found);
        return SNMPAPI_SUCCESS;
    });
}

// Turns delivery of matching traps on or off. A registration is identified by sender address,
// community and notification prefix, so switching it off needs the same three values but not the
// same handles.
SNMPAPI_STATUS SnmpRegister(HSNMP_SESSION session, HSNMP_ENTITY source, HSNMP_ENTITY destination,
                            HSNMP_CONTEXT context, const smiOID* notification, smiUINT32 state)
{
    return WithSessionAndLock(session, [&](std::unique_lock<std::mutex>& lock, LayerState& layer,
                                           const std::shared_ptr<SessionRecord>& owner) {
        SessionRecord& record = *owner;
        if (state != SNMPAPI_ON && state != SNMPAPI_OFF)
            return Fail(SNMPAPI_MODE_INVALID, &record);
        const HSNMP_ENTITY sender = source != 0 ? source : destination;
        const EntityRecord* entity = FindOwned(layer.entities, sender, session);
        if (!entity)
            return Fail(SNMPAPI_ENTITY_INVALID, &record);
        const ContextRecord* community = FindOwned(layer.contexts, context, session);
        if (!community)
            return Fail(SNMPAPI_CONTEXT_INVALID, &record);
        TrapRegistration registration;
        // Only the address is kept, since agents may send traps from a different port than the one
        // they answer on.
        registration.senderAddress = entity->endpoint.address;
        registration.community = community->community;
        registration.context = context;
        // A null notification leaves the prefix empty, which matches every trap from this sender
        // and community. Otherwise the match is by leading arcs: 1.3.6.1.6.3 also covers
        // 1.3.6.1.6.3.1.1.5.3.
        if (notification) {
            if (notification->len == 0 || notification->len > snmp_ber::kMaxOidArcs
                || !notification->ptr)
                return Fail(SNMPAPI_OID_INVALID, &record);
            registration.notification.assign(notification->ptr,
                                             notification->ptr + notification->len);
        }

        auto existing = std::find_if(
            record.registrations.begin(), record.registrations.end(),
            [&](const TrapRegistration& r) { return SameRegistration(r, registration); });
        if (state == SNMPAPI_OFF) {
            if (existing == record.registrations.end())
                return Fail(SNMPAPI_NOOP, &record);
            // Releases the context stored at registration, which may be another handle than the
            // one passed now, and does so before the erase invalidates the iterator.
            ReleaseContext(layer, existing->context);
            record.registrations.erase(existing);
            UpdateTrapListener(layer);
            AwaitClosedSockets(layer, lock);
            return SNMPAPI_SUCCESS;
        }
        // Registering twice succeeds but adds no entry and no reference, so a single SNMPAPI_OFF
        // undoes it.
        if (existing != record.registrations.end())
            return SNMPAPI_SUCCESS;
        // Added before the listener is updated, because that call gets only the layer state and
        // must find the registration there. If it fails, pop_back removes exactly this entry.
        record.registrations.push_back(std::move(registration));
        if (const smiUINT32 error = UpdateTrapListener(layer)) {
            record.registrations.pop_back();
            return Fail(error, &record);
        }
        // Retained only after the listener update has succeeded, so the failure path has no
        // reference to give back.
        RetainContext(layer, context);
        return SNMPAPI_SUCCESS;
    });
}
