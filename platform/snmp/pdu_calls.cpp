// PDUs: built from a list, read back, freed with what came with them.
#include "platform/snmp/call_guard.h"

using namespace snmp_layer;

namespace {

// Looks through all sessions, not just the one asking, so a picked id is unique among the requests
// in flight across the layer.
bool IsIdOutstanding(const LayerState& state, std::int32_t id)
{
    for (const auto& entry : state.sessions)
        if (entry.second->outstanding.contains(id))
            return true;
    return false;
}

} // namespace

HSNMP_PDU SnmpCreatePdu(HSNMP_SESSION session, smiINT type, smiINT32 requestId, smiINT errorStatus,
                        smiINT errorIndex, HSNMP_VBL vbl)
{
    return WithSession(session, [&](LayerState& state, SessionRecord& record) {
        // The range test alone would let the v1 trap type through, so it is excluded by name.
        if (type < SNMP_PDU_GET || type > SNMP_PDU_TRAP || type == SNMP_PDU_V1TRAP)
            return Fail(SNMPAPI_PDU_INVALID, &record);
        PduRecord pdu;
        pdu.session = session;
        pdu.pdu.type = std::uint8_t(type);
        pdu.pdu.errorStatus = errorStatus;
        pdu.pdu.errorIndex = errorIndex;
        if (vbl != 0) {
            auto found = state.vbls.find(vbl);
            if (found == state.vbls.end())
                return Fail(SNMPAPI_VBL_INVALID, &record);
            // The bindings are copied, so later changes to the list, or freeing it, do not reach
            // the PDU.
            pdu.pdu.bindings = found->second.bindings;
        }
        // Zero asks the layer to pick an id; any other value is used as given, without the check
        // against requests in flight.
        if (requestId == 0) {
            do
                requestId = state.requestIds.Next();
            while (IsIdOutstanding(state, requestId));
        }
        pdu.pdu.requestId = requestId;
        const HSNMP_PDU handle = NewHandle(state);
        state.pdus.emplace(handle, std::move(pdu));
        return handle;
    });
}

// Each output is optional. Asking for vbl creates a new list with its own handle on every call,
// owned by the PDU's session and independent of the PDU.
SNMPAPI_STATUS SnmpGetPduData(HSNMP_PDU pdu, smiINT* type, smiINT32* requestId, smiINT* errorStatus,
                              smiINT* errorIndex, HSNMP_VBL* vbl)
{
    return WithPdu(pdu, [&](LayerState& state, const PduRecord& record) {
        if (type)
            *type = record.pdu.type;
        if (requestId)
            *requestId = record.pdu.requestId;
        if (errorStatus)
            *errorStatus = record.pdu.errorStatus;
        if (errorIndex)
            *errorIndex = record.pdu.errorIndex;
        if (vbl) {
            VblRecord copy;
            copy.session = record.session;
            copy.bindings = record.pdu.bindings;
            *vbl = NewHandle(state);
            state.vbls.emplace(*vbl, std::move(copy));
        }
        return SNMPAPI_SUCCESS;
    });
}

SNMPAPI_STATUS SnmpFreePdu(HSNMP_PDU pdu)
{
    return WithPdu(pdu, [&](LayerState& state, PduRecord& found) {
        // Moved out first because found refers to the map element that the erase destroys, while
        // its handles are still needed for the releases below.
        const PduRecord record = std::move(found);
        state.pdus.erase(pdu);
        ReleaseEntity(state, record.source);
        ReleaseEntity(state, record.destination);
        ReleaseContext(state, record.context);
        return SNMPAPI_SUCCESS;
    });
}
