// Start-up and clean-up of the layer, its modes, vendor text and last errors.
#include <cstdio>
#include <system_error>

#include "platform/snmp/layer_state.h"

using namespace snmp_layer;

namespace {

constexpr smiUINT32 kMajorVersion = 2;
constexpr smiUINT32 kMinorVersion = 0;

void Put(smiUINT32* out, smiUINT32 value)
{
    if (out)
        *out = value;
}

} // namespace

SNMPAPI_STATUS SnmpStartup(smiUINT32* majorVersion, smiUINT32* minorVersion, smiUINT32* level,
                           smiUINT32* translateMode, smiUINT32* retransmitMode)
{
    CountCall();
    LayerGlobals& globals = Globals();
    std::unique_lock lock(globals.lock);
    if (globals.faults.startupError != 0)
        return Fail(globals.faults.startupError);
    if (!globals.state) {
        auto state = std::make_unique<LayerState>();
        if (!state->wake.Open())
            return Fail(SNMPAPI_TL_RESOURCE_ERROR);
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
    CountCall();
    LayerGlobals& globals = Globals();
    std::unique_lock lock(globals.lock);
    if (!globals.state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    if (std::this_thread::get_id() == globals.state->receiverId)
        return Fail(SNMPAPI_OPERATION_INVALID);
    if (--globals.startups > 0)
        return SNMPAPI_SUCCESS;
    std::unique_ptr<LayerState> state = std::move(globals.state);
    state->stopping = true;
    state->wake.Signal();
    lock.unlock();
    state->receiver.join();
    // Sessions left open close with the state: their sockets and handles go.
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpGetVendorInfo(smiVENDORINFO* info)
{
    CountCall();
    std::unique_lock lock(Globals().lock);
    if (!Globals().state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    if (!info)
        return Fail(SNMPAPI_OPERATION_INVALID);
    std::snprintf(info->vendorName, sizeof info->vendorName, "%s", "Tarvello SNMP layer");
    std::snprintf(info->vendorContact, sizeof info->vendorContact, "%s", "Tarvello Zozi! developers");
    std::snprintf(info->vendorVersionId, sizeof info->vendorVersionId, "%s", "2.0");
    std::snprintf(info->vendorVersionDate, sizeof info->vendorVersionDate, "%s", "2024-01-01");
    info->vendorEnterprise = 32473;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpSetTranslateMode(smiUINT32 mode)
{
    CountCall();
    std::unique_lock lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    // Entities are literal addresses; friendly names (translated mode) are not kept.
    if (mode != SNMPAPI_UNTRANSLATED_V1 && mode != SNMPAPI_UNTRANSLATED_V2)
        return Fail(SNMPAPI_MODE_INVALID);
    state->translateMode = mode;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpGetTranslateMode(smiUINT32* mode)
{
    CountCall();
    std::unique_lock lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    if (!mode)
        return Fail(SNMPAPI_OPERATION_INVALID);
    *mode = state->translateMode;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpSetRetransmitMode(smiUINT32 mode)
{
    CountCall();
    std::unique_lock lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    if (mode != SNMPAPI_OFF && mode != SNMPAPI_ON)
        return Fail(SNMPAPI_MODE_INVALID);
    state->retransmitMode = mode;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpGetRetransmitMode(smiUINT32* mode)
{
    CountCall();
    std::unique_lock lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    if (!mode)
        return Fail(SNMPAPI_OPERATION_INVALID);
    *mode = state->retransmitMode;
    return SNMPAPI_SUCCESS;
}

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
