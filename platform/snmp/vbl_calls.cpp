// Variable-binding lists.
#include "platform/snmp/layer_state.h"

using namespace snmp_layer;

namespace {

VblRecord* FindVbl(LayerState& state, HSNMP_VBL handle)
{
    auto found = state.vbls.find(handle);
    if (found == state.vbls.end()) {
        Fail(SNMPAPI_VBL_INVALID);
        return nullptr;
    }
    return &found->second;
}

} // namespace

HSNMP_VBL SnmpCreateVbl(HSNMP_SESSION session, const smiOID* name, const smiVALUE* value)
{
    CountCall();
    std::lock_guard lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    SessionRecord* record = FindSession(*state, session);
    if (!record)
        return Fail(SNMPAPI_SESSION_INVALID);
    VblRecord vbl;
    vbl.session = session;
    if (name) {
        smiUINT32 error = 0;
        if (!ToBinding(name, value, vbl.bindings.emplace_back(), error))
            return Fail(error, record);
    }
    const HSNMP_VBL handle = NewHandle(*state);
    state->vbls.emplace(handle, std::move(vbl));
    return handle;
}

SNMPAPI_STATUS SnmpSetVb(HSNMP_VBL vbl, smiUINT32 index, const smiOID* name, const smiVALUE* value)
{
    CountCall();
    std::lock_guard lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    VblRecord* record = FindVbl(*state, vbl);
    if (!record)
        return SNMPAPI_FAILURE;
    if (index > record->bindings.size())
        return Fail(SNMPAPI_INDEX_INVALID, *state, record->session);
    if (index == 0 && record->bindings.size() == snmp_ber::kMaxBindings)
        return Fail(SNMPAPI_SIZE_INVALID, *state, record->session);
    snmp_ber::VarBind binding;
    smiUINT32 error = 0;
    if (!ToBinding(name, value, binding, error))
        return Fail(error, *state, record->session);
    if (index == 0) {
        record->bindings.push_back(std::move(binding));
        return smiUINT32(record->bindings.size());
    }
    record->bindings[index - 1] = std::move(binding);
    return index;
}

SNMPAPI_STATUS SnmpGetVb(HSNMP_VBL vbl, smiUINT32 index, smiOID* name, smiVALUE* value)
{
    CountCall();
    std::lock_guard lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    VblRecord* record = FindVbl(*state, vbl);
    if (!record)
        return SNMPAPI_FAILURE;
    FaultPlan& faults = Globals().faults;
    if (faults.getVbFailsAt != 0 && --faults.getVbFailsAt == 0)
        return Fail(SNMPAPI_INDEX_INVALID, *state, record->session);
    if (index == 0 || index > record->bindings.size() || !name || !value)
        return Fail(SNMPAPI_INDEX_INVALID, *state, record->session);
    const snmp_ber::VarBind& binding = record->bindings[index - 1];
    if (!FillOid(binding.name, *name))
        return Fail(SNMPAPI_ALLOC_ERROR, *state, record->session);
    if (!FillValue(binding.value, *value)) {
        SnmpFreeDescriptor(SNMP_SYNTAX_OID, name);
        return Fail(SNMPAPI_ALLOC_ERROR, *state, record->session);
    }
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpCountVbl(HSNMP_VBL vbl)
{
    CountCall();
    std::lock_guard lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    VblRecord* record = FindVbl(*state, vbl);
    if (!record)
        return SNMPAPI_FAILURE;
    return smiUINT32(record->bindings.size());
}

SNMPAPI_STATUS SnmpFreeVbl(HSNMP_VBL vbl)
{
    CountCall();
    std::lock_guard lock(Globals().lock);
    LayerState* state = Globals().state.get();
    if (!state)
        return Fail(SNMPAPI_NOT_INITIALIZED);
    if (state->vbls.erase(vbl) == 0)
        return Fail(SNMPAPI_VBL_INVALID);
    return SNMPAPI_SUCCESS;
}
