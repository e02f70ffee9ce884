// The SNMP layer's records behind its handles, and the one lock that guards
// them. Only the layer's own sources include this.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/snmp/ber_message.h"
#include "platform/snmp/request_ids.h"
#include "platform/snmp/snmp_api.h"
#include "platform/snmp/snmp_layer_seams.h"
#include "platform/snmp/udp_socket.h"

namespace snmp_layer {

using Clock = std::chrono::steady_clock;

struct EntityRecord {
    HSNMP_SESSION session = 0;
    Endpoint endpoint;
    std::int32_t version = snmp_ber::kVersion1;
    smiUINT32 timeout = 100;  // hundredths of a second
    smiUINT32 retries = 3;
    int references = 1;
};

struct ContextRecord {
    HSNMP_SESSION session = 0;
    std::vector<std::uint8_t> community;
    int references = 1;
};

struct VblRecord {
    HSNMP_SESSION session = 0;
    std::vector<snmp_ber::VarBind> bindings;
};

struct PduRecord {
    HSNMP_SESSION session = 0;
    snmp_ber::Pdu pdu;
    // Handles that came with a received message; each holds one reference.
    HSNMP_ENTITY source = 0;
    HSNMP_ENTITY destination = 0;
    HSNMP_CONTEXT context = 0;
};

// A request sent and not yet answered or cancelled. It holds one reference
// on its entity and its context so that the answer can report them.
struct Outstanding {
    Endpoint agent;
    std::int32_t version = snmp_ber::kVersion1;
    std::vector<std::uint8_t> community;
    HSNMP_ENTITY entity = 0;
    HSNMP_CONTEXT context = 0;
    std::uint8_t pduType = 0;
    // The names asked for: the answer to a GET carries them, in this order.
    std::vector<std::vector<std::uint32_t>> names;
    // Kept only in retransmit mode.
    std::vector<std::uint8_t> datagram;
    std::chrono::milliseconds interval{0};
    Clock::time_point deadline;
    smiUINT32 retriesLeft = 0;
    bool retransmits = false;
};

// A message accepted for a session, waiting for SnmpRecvMsg. The source entity
// and the context each hold one reference; a source entity of 0 is made from
// the address when the message is received.
struct QueuedMessage {
    snmp_ber::Pdu pdu;
    Endpoint from;
    Endpoint arrivedOn;
    HSNMP_ENTITY source = 0;
    HSNMP_CONTEXT context = 0;
};

struct TrapRegistration {
    std::uint32_t senderAddress = 0;
    std::vector<std::uint8_t> community;
    std::vector<std::uint32_t> notification;  // empty: every trap
    HSNMP_CONTEXT context = 0;                // one reference
};

struct SessionRecord {
    HSNMP_SESSION handle = 0;
    SNMPAPI_CALLBACK callback = nullptr;
    void* clientData = nullptr;
    UdpSocket socket;
    std::deque<QueuedMessage> queue;
    std::unordered_map<std::int32_t, Outstanding> outstanding;
    std::vector<TrapRegistration> registrations;
    smiUINT32 lastError = SNMPAPI_SUCCESS;
    int runningCallbacks = 0;
};

struct LayerState {
    std::unordered_map<HSNMP_SESSION, std::shared_ptr<SessionRecord>> sessions;
    std::unordered_map<HSNMP_ENTITY, EntityRecord> entities;
    std::unordered_map<HSNMP_CONTEXT, ContextRecord> contexts;
    std::unordered_map<HSNMP_VBL, VblRecord> vbls;
    std::unordered_map<HSNMP_PDU, PduRecord> pdus;
    smiUINT32 nextHandle = 1;
    smiUINT32 translateMode = SNMPAPI_UNTRANSLATED_V1;
    smiUINT32 retransmitMode = SNMPAPI_OFF;
    RequestIdSource requestIds;

    // The receive thread's side.
    WakeEvent wake;
    std::thread receiver;
    std::thread::id receiverId;
    bool stopping = false;
    std::uint64_t pollGeneration = 0;
    // The generation of the poll set the receive thread last built.
    std::uint64_t pollGenerationBuilt = 0;
    std::condition_variable pollSetBuilt;
    UdpSocket trapSocket;
    // Closed sessions and sockets wait here until the receive thread has
    // dropped them from its poll set; a sender may still hold a session.
    std::vector<std::shared_ptr<SessionRecord>> closedSessions;
    std::vector<UdpSocket> closedSockets;
    std::condition_variable callbacksDone;
};

// Process-wide: never destroyed, so that a missing SnmpCleanup leaves the
// receive thread to the process exit instead of a static destructor.
struct LayerGlobals {
    std::mutex lock;
    int startups = 0;
    std::unique_ptr<LayerState> state;
    FaultPlan faults;
    std::atomic<std::uint16_t> agentPort{161};
    Endpoint trapListen{0, 162};
    std::atomic<std::uint64_t> calls{0};
    std::atomic<std::uint64_t> descriptors{0};
};

LayerGlobals& Globals();

inline void CountCall() { Globals().calls.fetch_add(1, std::memory_order_relaxed); }

smiUINT32 ThreadLastError();

// Records the code for SnmpGetLastError of this thread and, when given, of
// the session; returns SNMPAPI_FAILURE.
SNMPAPI_STATUS Fail(smiUINT32 code, SessionRecord* session = nullptr);
SNMPAPI_STATUS Fail(smiUINT32 code, LayerState& state, HSNMP_SESSION session);

smiUINT32 NewHandle(LayerState& state);
SessionRecord* FindSession(LayerState& state, HSNMP_SESSION handle);

// Reference counting of entities and contexts; the last release removes them.
void RetainEntity(LayerState& state, HSNMP_ENTITY entity);
void ReleaseEntity(LayerState& state, HSNMP_ENTITY entity);
void RetainContext(LayerState& state, HSNMP_CONTEXT context);
void ReleaseContext(LayerState& state, HSNMP_CONTEXT context);
HSNMP_ENTITY AddEntity(LayerState& state, HSNMP_SESSION session, Endpoint endpoint,
                       std::int32_t version);

// Frees what an outstanding request or a queued message holds.
void ReleaseOutstanding(LayerState& state, Outstanding& request);
void ReleaseQueued(LayerState& state, QueuedMessage& message);

// Removes the session and every handle made on it; the record moves to
// closedSessions. The caller holds the lock.
void CloseSessionLocked(LayerState& state, HSNMP_SESSION handle);
// Opens or closes the trap listener to match the registrations.
smiUINT32 UpdateTrapListener(LayerState& state);
// Returns once the receive thread has let go of the sockets closed so far,
// so that a closed trap listener's port is free for the next registration.
// On the receive thread itself they go on its next turn.
void AwaitClosedSockets(LayerState& state, std::unique_lock<std::mutex>& lock);

// Descriptor memory handed to callers; counted for the leak probes.
smiUINT32* AllocateArcs(std::size_t count);
smiBYTE* AllocateBytes(std::size_t count);
void FreeDescriptorMemory(void* memory);

// Conversions between the caller's values and the codec's.
bool ToBinding(const smiOID* name, const smiVALUE* value, snmp_ber::VarBind& binding,
               smiUINT32& error);
bool FillOid(const std::vector<std::uint32_t>& arcs, smiOID& oid);
bool FillValue(const snmp_ber::Value& from, smiVALUE& value);

// The receive thread's loop; runs until state.stopping.
void RunReceiver(LayerState& state);

} // namespace snmp_layer
