// Start-up and clean-up of the layer, its modes, vendor text and last errors.
#include <cstdio>
#include <system_error>

#include "platform/snmp/call_guard.h"

using namespace snmp_layer;

namespace {

constexpr smiUINT32 kMajorVersion = 2;
constexpr smiUINT32 kMinorVersion = 0;

// A null pointer means the caller does not want that value, so each out parameter of SnmpStartup
// can be left out on its own.
void Put(smiUINT32* out, smiUINT32 value)
{
    if (out)
        *out = value;
}

// The pointer to member picks which mode is stored, so both modes share one check. A value other
// than the two allowed ones leaves the stored mode as it was: SnmpSetTranslateMode(0), for
// instance, fails because only 1 and 2 are passed in.
SNMPAPI_STATUS SetMode(smiUINT32 LayerState::*mode, smiUINT32 value, smiUINT32 allowed,
                       smiUINT32 alsoAllowed)
{
    return WithLayer([&](LayerState& state) {
        if (value != allowed && value != alsoAllowed)
            return Fail(SNMPAPI_MODE_INVALID);
        state.*mode = value;
        return SNMPAPI_SUCCESS;
    });
}

SNMPAPI_STATUS GetMode(smiUINT32 LayerState::*mode, smiUINT32* out)
{
    return WithLayer([&](LayerState& state) { return PutOrFail(out, state.*mode); });
}

} // namespace

// Only the first start-up builds the state and its receive thread; later ones raise the count and
// report the modes currently set, which need not be the defaults.
SNMPAPI_STATUS SnmpStartup(smiUINT32* majorVersion, smiUINT32* minorVersion, smiUINT32* level,
                           smiUINT32* translateMode, smiUINT32* retransmitMode)
{
    CallGuard call;
    LayerGlobals& globals = Globals();
    if (globals.faults.startupError != 0)
        return Fail(globals.faults.startupError);
    if (!globals.state) {
        // The new state stays in this local pointer until its thread runs. A failure before that
        // destroys it and leaves both the global state and the count untouched, so a later
        // start-up can try again.
        auto state = std::make_unique<LayerState>();
        if (!state->wake.Open())
            return Fail(SNMPAPI_TL_RESOURCE_ERROR);
        // The thread gets the raw address because moving the unique_ptr into the globals below
        // transfers ownership without moving the object.
        LayerState* running = state.get();
        try {
            state->receiver = std::thread([running] { RunReceiver(*running); });
        } catch (const std::system_error&) {
            return Fail(SNMPAPI_TL_RESOURCE_ERROR);
        }
        state->receiverId = state->receiver.get_id();
        globals.state = std::move(state);
    }
    ++globals.startups;
    Put(majorVersion, kMajorVersion);
    Put(minorVersion, kMinorVersion);
    Put(level, SNMPAPI_V2_SUPPORT);
    Put(translateMode, globals.state->translateMode);
    Put(retransmitMode, globals.state->retransmitMode);
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpCleanup()
{
    CallGuard call;
    LayerGlobals& globals = Globals();
    if (!globals.state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    // The receive thread cannot join itself. Testing this before the decrement keeps a refused
    // call from using up a start-up.
    if (std::this_thread::get_id() == globals.state->receiverId)
        return Fail(SNMPAPI_OPERATION_INVALID);
    // After two start-ups the first clean-up takes the count from 2 to 1 and returns here; the
    // second reaches 0 and tears the layer down.
    if (--globals.startups > 0)
        return SNMPAPI_SUCCESS;
    // Taking the state out of the globals while the lock is held means that no later call can find
    // it, and a start-up during the join builds a new one.
    std::unique_ptr<LayerState> state = std::move(globals.state);
    // The flag has to be set before the signal, so that the thread finds it once it wakes.
    state->stopping = true;
    state->wake.Signal();
    // Joining with the lock held would deadlock if the receive thread were waiting for that lock.
    call.Lock().unlock();
    state->receiver.join();
    // Sessions left open close with the state: their sockets and handles go.
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpGetVendorInfo(smiVENDORINFO* info)
{
    return WithLayer([&](LayerState&) {
        if (!info)
            return Fail(SNMPAPI_OPERATION_INVALID);
        std::snprintf(info->vendorName, sizeof info->vendorName, "%s", "Tarvello SNMP layer");
        std::snprintf(info->vendorContact, sizeof info->vendorContact, "%s",
                      "Tarvello Zozi! developers");
        std::snprintf(info->vendorVersionId, sizeof info->vendorVersionId, "%s", "2.0");
        std::snprintf(info->vendorVersionDate, sizeof info->vendorVersionDate, "%s", "2024-01-01");
        info->vendorEnterprise = 32473;
        return SNMPAPI_SUCCESS;
    });
}

SNMPAPI_STATUS SnmpSetTranslateMode(smiUINT32 mode)
{
    // Entities are literal addresses; friendly names (translated mode) are not kept.
    return SetMode(&LayerState::translateMode, mode, SNMPAPI_UNTRANSLATED_V1,
                   SNMPAPI_UNTRANSLATED_V2);
}

SNMPAPI_STATUS SnmpGetTranslateMode(smiUINT32* mode)
{
    return GetMode(&LayerState::translateMode, mode);
}

SNMPAPI_STATUS SnmpSetRetransmitMode(smiUINT32 mode)
{
    return SetMode(&LayerState::retransmitMode, mode, SNMPAPI_OFF, SNMPAPI_ON);
}

SNMPAPI_STATUS SnmpGetRetransmitMode(smiUINT32* mode)
{
    return GetMode(&LayerState::retransmitMode, mode);
}

// The return value is the error code itself, not a status. Problems with this call are returned
// directly instead of through Fail, so asking for an error does not replace the one on record.
SNMPAPI_STATUS SnmpGetLastError(HSNMP_SESSION session)
{
    CountCall();
    if (session == 0)
        return ThreadLastError();
    std::unique_lock lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return SNMPAPI_NOT_INITIALIZED;
    SessionRecord* record = FindSession(*state, session);
    return record ? record->lastError : SNMPAPI_SESSION_INVALID;
}
