// Sessions and the messages they send and receive.
#include <algorithm>

#include "platform/snmp/layer_state.h"

using namespace snmp_layer;

namespace {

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
        if (syntax >= SNMP_SYNTAX_NOSUCHOBJECT)
            return SNMPAPI_SYNTAX_INVALID;
        if (version == snmp_ber::kVersion1 && syntax == SNMP_SYNTAX_CNTR64)
            return SNMPAPI_SYNTAX_INVALID;
    }
    return 0;
}

bool SameRegistration(const TrapRegistration& a, const TrapRegistration& b)
{
    return a.senderAddress == b.senderAddress && a.community == b.community
           && a.notification == b.notification;
}

} // namespace

HSNMP_SESSION SnmpCreateSession(void* window, smiUINT32 /*message*/, SNMPAPI_CALLBACK callback,
                                void* clientData)
{
    CountCall();
    std::lock_guard lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    if (Globals().faults.createSessionError != 0)
        return Fail(Globals().faults.createSessionError);
    if (window || !callback)
        return Fail(SNMPAPI_OPERATION_INVALID);
    auto session = std::make_shared<SessionRecord>();
    // One unconnected socket per session, so that it can reach several agents.
    if (!UdpSocket::Open(Endpoint{0, 0}, session->socket, nullptr))
        return Fail(SNMPAPI_TL_RESOURCE_ERROR);
    session->handle = NewHandle(*state);
    session->callback = callback;
    session->clientData = clientData;
    state->sessions.emplace(session->handle, session);
    ++state->pollGeneration;
    state->wake.Signal();
    return session->handle;
}

SNMPAPI_STATUS SnmpClose(HSNMP_SESSION session)
{
    CountCall();
    std::unique_lock lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    auto found = state->sessions.find(session);
    if (found == state->sessions.end())
        return Fail(SNMPAPI_SESSION_INVALID);
    std::shared_ptr<SessionRecord> record = found->second;
    CloseSessionLocked(*state, session);
    // No callback can start now; wait for one that runs, unless it is ours.
    if (!IsOnReceiver(*state))
        state->callbacksDone.wait(lock, [&] { return record->runningCallbacks == 0; });
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpSendMsg(HSNMP_SESSION session, HSNMP_ENTITY /*source*/, HSNMP_ENTITY destination,
                           HSNMP_CONTEXT context, HSNMP_PDU pdu)
{
    CountCall();
    std::unique_lock lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    auto sessionFound = state->sessions.find(session);
    if (sessionFound == state->sessions.end())
        return Fail(SNMPAPI_SESSION_INVALID);
    std::shared_ptr<SessionRecord> record = sessionFound->second;
    auto entity = state->entities.find(destination);
    if (entity == state->entities.end() || entity->second.session != session)
        return Fail(SNMPAPI_ENTITY_INVALID, record.get());
    auto community = state->contexts.find(context);
    if (community == state->contexts.end() || community->second.session != session)
        return Fail(SNMPAPI_CONTEXT_INVALID, record.get());
    auto pduFound = state->pdus.find(pdu);
    if (pduFound == state->pdus.end())
        return Fail(SNMPAPI_PDU_INVALID, record.get());

    snmp_ber::Message message;
    message.version = entity->second.version;
    message.community = community->second.community;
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
    auto previous = record->outstanding.find(id);
    if (previous != record->outstanding.end()) {
        ReleaseOutstanding(*state, previous->second);
        record->outstanding.erase(previous);
    }
    Outstanding& request = record->outstanding[id];
    request.agent = entity->second.endpoint;
    request.version = message.version;
    request.community = std::move(message.community);
    request.entity = destination;
    request.context = context;
    RetainEntity(*state, destination);
    RetainContext(*state, context);
    if (state->retransmitMode == SNMPAPI_ON) {
        request.retransmits = true;
        request.datagram = datagram;
        request.retriesLeft = entity->second.retries;
        request.interval = std::chrono::milliseconds(10ull * entity->second.timeout);
        request.deadline = Clock::now() + request.interval;
        state->wake.Signal();
    }
    const Endpoint agent = request.agent;
    lock.unlock();

    if (record->socket.SendTo(agent, datagram))
        return SNMPAPI_SUCCESS;
    lock.lock();
    if (Globals().state.get() == state) {
        auto sent = record->outstanding.find(id);
        if (sent != record->outstanding.end()) {
            ReleaseOutstanding(*state, sent->second);
            record->outstanding.erase(sent);
        }
    }
    return Fail(SNMPAPI_TL_UNDELIVERABLE, record.get());
}

SNMPAPI_STATUS SnmpRecvMsg(HSNMP_SESSION session, HSNMP_ENTITY* source, HSNMP_ENTITY* destination,
                           HSNMP_CONTEXT* context, HSNMP_PDU* pdu)
{
    CountCall();
    std::lock_guard lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    SessionRecord* record = FindSession(*state, session);
    if (!record)
        return Fail(SNMPAPI_SESSION_INVALID);
    if (record->queue.empty())
        return Fail(SNMPAPI_NOOP, record);
    QueuedMessage message = std::move(record->queue.front());
    record->queue.pop_front();

    // The PDU owns the handles that come with it; SnmpFreePdu releases them.
    PduRecord received;
    received.session = session;
    received.pdu = std::move(message.pdu);
    received.source = message.source != 0
                          ? message.source
                          : AddEntity(*state, session, message.from, snmp_ber::kVersion1);
    received.destination = AddEntity(*state, session, message.arrivedOn, snmp_ber::kVersion1);
    received.context = message.context;
    const HSNMP_PDU handle = NewHandle(*state);
    if (source)
        *source = received.source;
    if (destination)
        *destination = received.destination;
    if (context)
        *context = received.context;
    if (pdu)
        *pdu = handle;
    state->pdus.emplace(handle, std::move(received));
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpCancelMsg(HSNMP_SESSION session, smiINT32 requestId)
{
    CountCall();
    std::lock_guard lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    SessionRecord* record = FindSession(*state, session);
    if (!record)
        return Fail(SNMPAPI_SESSION_INVALID);
    auto found = record->outstanding.find(requestId);
    if (found == record->outstanding.end())
        return Fail(SNMPAPI_NOOP, record);
    ReleaseOutstanding(*state, found->second);
    record->outstanding.erase(found);
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpRegister(HSNMP_SESSION session, HSNMP_ENTITY source, HSNMP_ENTITY destination,
                            HSNMP_CONTEXT context, const smiOID* notification, smiUINT32 state)
{
    CountCall();
    std::lock_guard lock(Globals().lock);
    LayerState* layer = Globals().state.get();
    if (!layer)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    SessionRecord* record = FindSession(*layer, session);
    if (!record)
        return Fail(SNMPAPI_SESSION_INVALID);
    if (state != SNMPAPI_ON && state != SNMPAPI_OFF)
        return Fail(SNMPAPI_MODE_INVALID, record);
    auto entity = layer->entities.find(source != 0 ? source : destination);
    if (entity == layer->entities.end() || entity->second.session != session)
        return Fail(SNMPAPI_ENTITY_INVALID, record);
    auto community = layer->contexts.find(context);
    if (community == layer->contexts.end() || community->second.session != session)
        return Fail(SNMPAPI_CONTEXT_INVALID, record);
    TrapRegistration registration;
    registration.senderAddress = entity->second.endpoint.address;
    registration.community = community->second.community;
    registration.context = context;
    if (notification) {
        if (notification->len == 0 || notification->len > snmp_ber::kMaxOidArcs || !notification->ptr)
            return Fail(SNMPAPI_OID_INVALID, record);
        registration.notification.assign(notification->ptr, notification->ptr + notification->len);
    }

    auto existing = std::find_if(record->registrations.begin(), record->registrations.end(),
                                 [&](const TrapRegistration& r) { return SameRegistration(r, registration); });
    if (state == SNMPAPI_OFF) {
        if (existing == record->registrations.end())
            return Fail(SNMPAPI_NOOP, record);
        ReleaseContext(*layer, existing->context);
        record->registrations.erase(existing);
        UpdateTrapListener(*layer);
        return SNMPAPI_SUCCESS;
    }
    if (existing != record->registrations.end())
        return SNMPAPI_SUCCESS;
    record->registrations.push_back(std::move(registration));
    if (const smiUINT32 error = UpdateTrapListener(*layer)) {
        record->registrations.pop_back();
        return Fail(error, record);
    }
    RetainContext(*layer, context);
    return SNMPAPI_SUCCESS;
}
