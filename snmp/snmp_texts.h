// Names of SNMP error statuses and PDU types, and the one-line description of
// a PDU that the trace log shows.
#pragma once

#include "platform/cstring.h"
#include "platform/snmp/snmp_api.h"

// The SNMPv2 error-status names of 0..18; "?" for anything else.
CString SNMPErrorStatusName(smiUINT32 status);
// "GET" .. "TRAP" for 0xA0..0xA7; "?" for anything else.
CString SNMPPduTypeName(int type);
// "[this side ]>[ agent] " for outgoing PDUs and "[this side ]<[ agent] " for
// incoming ones, then TYPE(id, status, bindings): OIDs for GET, GETNEXT and
// GETBULK, value texts for the others.
CString SNMPPduToString(HSNMP_ENTITY destination, HSNMP_ENTITY source, int type,
                        smiINT32 requestId, int errorStatus, HSNMP_VBL vbl, bool outgoing);
