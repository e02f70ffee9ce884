// Variable-binding lists.
#include "platform/snmp/call_guard.h"

using namespace snmp_layer;

// Creates, edits, reads and frees lists of variable bindings, which callers know only by handle.
// Creation stores a list in the layer's state under a new handle; the other calls reach it through
// WithVbl and report most failures against the session kept in the list. Indexes count from 1:
// when setting, 0 appends, and when reading it is refused.
HSNMP_VBL SnmpCreateVbl(HSNMP_SESSION session, const smiOID* name, const smiVALUE* value)
{
    return WithSession(session, [&](LayerState& state, SessionRecord& record) {
        VblRecord vbl;
        vbl.session = session;
        if (name) {
            smiUINT32 error = 0;
            if (!ToBinding(name, value, vbl.bindings.emplace_back(), error))
                return Fail(error, &record);
        }
        const HSNMP_VBL handle = NewHandle(state);
        state.vbls.emplace(handle, std::move(vbl));
        return handle;
    });
}

SNMPAPI_STATUS SnmpSetVb(HSNMP_VBL vbl, smiUINT32 index, const smiOID* name, const smiVALUE* value)
{
    return WithVbl(vbl, [&](LayerState& state, VblRecord& record) {
        if (index > record.bindings.size())
            return Fail(SNMPAPI_INDEX_INVALID, state, record.session);
        // Only an append can outgrow the limit, so replacing still works on a full list.
        if (index == 0 && record.bindings.size() == snmp_ber::kMaxBindings)
            return Fail(SNMPAPI_SIZE_INVALID, state, record.session);
        // Converted into a local first, so a failure leaves the list as it was.
        snmp_ber::VarBind binding;
        smiUINT32 error = 0;
        if (!ToBinding(name, value, binding, error))
            return Fail(error, state, record.session);
        if (index == 0) {
            record.bindings.push_back(std::move(binding));
            return smiUINT32(record.bindings.size());
        }
        record.bindings[index - 1] = std::move(binding);
        return index;
    });
}

SNMPAPI_STATUS SnmpGetVb(HSNMP_VBL vbl, smiUINT32 index, smiOID* name, smiVALUE* value)
{
    return WithVbl(vbl, [&](LayerState& state, const VblRecord& record) {
        FaultPlan& faults = Globals().faults;
        // A countdown: set to 3, it lets two calls pass, fails the third and then rests at 0,
        // which switches it off.
        if (faults.getVbFailsAt != 0 && --faults.getVbFailsAt == 0)
            return Fail(SNMPAPI_INDEX_INVALID, state, record.session);
        if (index == 0 || index > record.bindings.size() || !name || !value)
            return Fail(SNMPAPI_INDEX_INVALID, state, record.session);
        const snmp_ber::VarBind& binding = record.bindings[index - 1];
        if (!FillOid(binding.name, *name))
            return Fail(SNMPAPI_ALLOC_ERROR, state, record.session);
        // The name is already filled here, so it is released before failing; the caller gets both
        // results or an error.
        if (!FillValue(binding.value, *value)) {
            SnmpFreeDescriptor(SNMP_SYNTAX_OID, name);
            return Fail(SNMPAPI_ALLOC_ERROR, state, record.session);
        }
        return SNMPAPI_SUCCESS;
    });
}

SNMPAPI_STATUS SnmpCountVbl(HSNMP_VBL vbl)
{
    return WithVbl(vbl, [](LayerState&, const VblRecord& record) {
        return smiUINT32(record.bindings.size());
    });
}

SNMPAPI_STATUS SnmpFreeVbl(HSNMP_VBL vbl)
{
    return WithVbl(vbl, [&](LayerState& state, VblRecord&) {
        // Ends the record's life, so the reference passed in must not be used after it.
        state.vbls.erase(vbl);
        return SNMPAPI_SUCCESS;
    });
}
