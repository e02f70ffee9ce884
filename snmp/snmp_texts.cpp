/*
 * Turns SNMP status codes, PDU types and whole PDUs into short readable text. A PDU line is joined
 * from the two entity names with a direction sign between them, the type, request id and status,
 * and then the bindings, fetched one at a time from the list. A failed SNMP call shortens the line
 * or leaves a question mark in it, rather than raising an error.
 */
#include "snmp/snmp_texts.h"

#include <iterator>

#include "snmp/snmp_layer_handles.h"
#include "snmp/snmp_object.h"

namespace {

constexpr smiUINT32 kEntityTextSize = 255;

// The status value itself is the index, so the order must stay: 0 gives "No error", 5 gives
// "Generic error".
const char* const kErrorStatusNames[] = {
    "No error",       "Too big",          "No such name",         "Bad value",
    "Read only",      "Generic error",    "No access",            "Wrong type",
    "Wrong length",   "Wrong coding",     "Wrong value",          "No creation",
    "Inconsistent value", "Resource unavailable", "Commit failed", "Undo failed",
    "Authorization error", "Not writable", "Inconsistent name",
};

// Indexed by the distance from SNMP_PDU_GET: 0xA3 - 0xA0 = 3 gives "SET".
const char* const kPduTypeNames[] = {
    "GET", "GETNEXT", "RESPONSE", "SET", "V1TRAP", "GETBULK", "INFORM", "TRAP",
};

CString EntityText(HSNMP_ENTITY entity)
{
    char text[kEntityTextSize];
    if (entity == 0 || SnmpEntityToStr(entity, sizeof text, text) == SNMPAPI_FAILURE)
        return CString();
    return CString(text);
}

// The ok flag tells a binding that could not be read from one whose text is merely empty.
CString BindingText(HSNMP_VBL vbl, smiUINT32 index, int type, bool& ok)
{
    snmp_client::BindingCopy binding;
    ok = SnmpGetVb(vbl, index, &binding.name, &binding.value) == SNMPAPI_SUCCESS;
    if (!ok)
        return CString();
    // In these requests the values are still to be supplied by the agent, so only the name says
    // anything.
    if (type == SNMP_PDU_GET || type == SNMP_PDU_GETNEXT || type == SNMP_PDU_GETBULK) {
        char text[SNMP_OID_TEXT_SIZE];
        if (SnmpOidToStr(&binding.name, sizeof text, text) == SNMPAPI_FAILURE)
            return "?";
        return CString(text);
    }
    SNMPObject object;
    object.FromSmiValue(binding.value);
    return object.ValueToString();
}

} // namespace

CString SNMPErrorStatusName(smiUINT32 status)
{
    // The parameter is unsigned, so a negative status cast by the caller becomes a huge number and
    // falls to "?".
    return status < std::size(kErrorStatusNames) ? kErrorStatusNames[status] : "?";
}

CString SNMPPduTypeName(int type)
{
    return type >= SNMP_PDU_GET && type <= SNMP_PDU_TRAP ? kPduTypeNames[type - SNMP_PDU_GET] : "?";
}

CString SNMPPduToString(HSNMP_ENTITY destination, HSNMP_ENTITY source, int type,
                        smiINT32 requestId, int errorStatus, HSNMP_VBL vbl, bool outgoing)
{
    const CString destinationText = EntityText(destination);
    const CString sourceText = EntityText(source);
    // "Near" is this side of the exchange: the source of what is sent, the destination of what is
    // received.
    const CString& near = outgoing ? sourceText : destinationText;
    const CString& far = outgoing ? destinationText : sourceText;
    CString text = near;
    if (!near.IsEmpty())
        text += ' ';
    text += outgoing ? '>' : '<';
    if (!far.IsEmpty())
        text += " " + far;
    text += ' ';
    CString fields;
    fields.Format("(%d, ", requestId);
    text += SNMPPduTypeName(type) + fields + SNMPErrorStatusName(smiUINT32(errorStatus)) + ", ";
    const smiUINT32 count = SnmpCountVbl(vbl);
    // Bindings are numbered from 1, not 0, and an empty list leaves the loop unentered.
    for (smiUINT32 i = 1; i <= count; ++i) {
        bool ok = false;
        const CString binding = BindingText(vbl, i, type, ok);
        if (!ok)
            break;
        text += binding;
        if (i < count)
            text += ", ";
    }
    text += ")";
    return text;
}
