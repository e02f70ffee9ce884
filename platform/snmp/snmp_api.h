// The SNMP manager layer: C-style calls with 32-bit handles, shaped after the
// WinSNMP 2.0 interface the SNMP client was written against. It speaks SNMPv1
// and v2c over UDP on IPv4. Every call that fails returns SNMPAPI_FAILURE (or a
// 0 handle) and leaves its code for SnmpGetLastError.
//
// Handles are owned by the session they were made on and die with it. Memory
// handed out by SnmpGetVb, SnmpStrToOid and SnmpOidCopy belongs to the caller
// and is given back with SnmpFreeDescriptor. The OID calls and
// SnmpFreeDescriptor also work before SnmpStartup.
#pragma once

#include <cstdint>

using smiINT = std::int32_t;
using smiINT32 = std::int32_t;
using smiUINT32 = std::uint32_t;
using smiBYTE = std::uint8_t;

using SNMPAPI_STATUS = smiUINT32;
using HSNMP_SESSION = smiUINT32;
using HSNMP_ENTITY = smiUINT32;
using HSNMP_CONTEXT = smiUINT32;
using HSNMP_PDU = smiUINT32;
using HSNMP_VBL = smiUINT32;

struct smiOCTETS {
    smiUINT32 len;
    smiBYTE* ptr;
};

struct smiOID {
    smiUINT32 len;
    smiUINT32* ptr;
};

struct smiCNTR64 {
    smiUINT32 hipart;
    smiUINT32 lopart;
};

struct smiVALUE {
    smiUINT32 syntax;
    union {
        smiINT32 sNumber;
        smiUINT32 uNumber;
        smiCNTR64 hNumber;
        smiOCTETS string;
        smiOID oid;
        smiBYTE empty;
    } value;
};

struct smiVENDORINFO {
    char vendorName[64];
    char vendorContact[64];
    char vendorVersionId[32];
    char vendorVersionDate[32];
    smiUINT32 vendorEnterprise;
};

// Results.
inline constexpr SNMPAPI_STATUS SNMPAPI_FAILURE = 0;
inline constexpr SNMPAPI_STATUS SNMPAPI_SUCCESS = 1;

// Error codes of SnmpGetLastError.
inline constexpr smiUINT32 SNMPAPI_ALLOC_ERROR = 2;
inline constexpr smiUINT32 SNMPAPI_CONTEXT_INVALID = 3;
inline constexpr smiUINT32 SNMPAPI_CONTEXT_UNKNOWN = 4;
inline constexpr smiUINT32 SNMPAPI_ENTITY_INVALID = 5;
inline constexpr smiUINT32 SNMPAPI_ENTITY_UNKNOWN = 6;
inline constexpr smiUINT32 SNMPAPI_INDEX_INVALID = 7;
inline constexpr smiUINT32 SNMPAPI_NOOP = 8;
inline constexpr smiUINT32 SNMPAPI_OID_INVALID = 9;
inline constexpr smiUINT32 SNMPAPI_OPERATION_INVALID = 10;
inline constexpr smiUINT32 SNMPAPI_OUTPUT_TRUNCATED = 11;
inline constexpr smiUINT32 SNMPAPI_PDU_INVALID = 12;
inline constexpr smiUINT32 SNMPAPI_SESSION_INVALID = 13;
inline constexpr smiUINT32 SNMPAPI_SYNTAX_INVALID = 14;
inline constexpr smiUINT32 SNMPAPI_VBL_INVALID = 15;
inline constexpr smiUINT32 SNMPAPI_MODE_INVALID = 16;
inline constexpr smiUINT32 SNMPAPI_SIZE_INVALID = 17;
inline constexpr smiUINT32 SNMPAPI_NOT_INITIALIZED = 18;
inline constexpr smiUINT32 SNMPAPI_MESSAGE_INVALID = 19;
inline constexpr smiUINT32 SNMPAPI_OTHER_ERROR = 99;
inline constexpr smiUINT32 SNMPAPI_TL_NOT_INITIALIZED = 100;
inline constexpr smiUINT32 SNMPAPI_TL_RESOURCE_ERROR = 103;
inline constexpr smiUINT32 SNMPAPI_TL_UNDELIVERABLE = 104;
inline constexpr smiUINT32 SNMPAPI_TL_IN_USE = 107;
inline constexpr smiUINT32 SNMPAPI_TL_TIMEOUT = 108;
inline constexpr smiUINT32 SNMPAPI_TL_PDU_TOO_BIG = 109;

// Modes.
inline constexpr smiUINT32 SNMPAPI_OFF = 0;
inline constexpr smiUINT32 SNMPAPI_ON = 1;
inline constexpr smiUINT32 SNMPAPI_TRANSLATED = 0;
inline constexpr smiUINT32 SNMPAPI_UNTRANSLATED_V1 = 1;
inline constexpr smiUINT32 SNMPAPI_UNTRANSLATED_V2 = 2;
inline constexpr smiUINT32 SNMPAPI_V2_SUPPORT = 2;

// Value syntaxes; each equals the BER tag of its value.
inline constexpr smiUINT32 SNMP_SYNTAX_INT = 0x02;
inline constexpr smiUINT32 SNMP_SYNTAX_BITS = 0x03;
inline constexpr smiUINT32 SNMP_SYNTAX_OCTETS = 0x04;
inline constexpr smiUINT32 SNMP_SYNTAX_NULL = 0x05;
inline constexpr smiUINT32 SNMP_SYNTAX_OID = 0x06;
inline constexpr smiUINT32 SNMP_SYNTAX_IPADDR = 0x40;
inline constexpr smiUINT32 SNMP_SYNTAX_CNTR32 = 0x41;
inline constexpr smiUINT32 SNMP_SYNTAX_GAUGE32 = 0x42;
inline constexpr smiUINT32 SNMP_SYNTAX_TIMETICKS = 0x43;
inline constexpr smiUINT32 SNMP_SYNTAX_OPAQUE = 0x44;
inline constexpr smiUINT32 SNMP_SYNTAX_NSAPADDR = 0x45;
inline constexpr smiUINT32 SNMP_SYNTAX_CNTR64 = 0x46;
inline constexpr smiUINT32 SNMP_SYNTAX_UINT32 = 0x47;
inline constexpr smiUINT32 SNMP_SYNTAX_NOSUCHOBJECT = 0x80;
inline constexpr smiUINT32 SNMP_SYNTAX_NOSUCHINSTANCE = 0x81;
inline constexpr smiUINT32 SNMP_SYNTAX_ENDOFMIBVIEW = 0x82;

// PDU types.
inline constexpr smiINT SNMP_PDU_GET = 0xA0;
inline constexpr smiINT SNMP_PDU_GETNEXT = 0xA1;
inline constexpr smiINT SNMP_PDU_RESPONSE = 0xA2;
inline constexpr smiINT SNMP_PDU_SET = 0xA3;
inline constexpr smiINT SNMP_PDU_V1TRAP = 0xA4;
inline constexpr smiINT SNMP_PDU_GETBULK = 0xA5;
inline constexpr smiINT SNMP_PDU_INFORM = 0xA6;
inline constexpr smiINT SNMP_PDU_TRAP = 0xA7;

// Runs on the layer's receive thread, with no lock of the layer held. wParam 0:
// a message waits for SnmpRecvMsg and lParam is its request id. wParam
// SNMPAPI_TL_TIMEOUT: the request lParam got no answer after its retries
// (retransmit mode on only).
using SNMPAPI_CALLBACK = SNMPAPI_STATUS (*)(HSNMP_SESSION session, void* window, smiUINT32 message,
                                            std::uintptr_t wParam, std::intptr_t lParam,
                                            void* clientData);

// Start-up and modes. Start-ups are counted; the last SnmpCleanup stops the
// receive thread and closes every session. Cleanup is never left to exit.
SNMPAPI_STATUS SnmpStartup(smiUINT32* majorVersion, smiUINT32* minorVersion, smiUINT32* level,
                           smiUINT32* translateMode, smiUINT32* retransmitMode);
SNMPAPI_STATUS SnmpCleanup();
SNMPAPI_STATUS SnmpGetVendorInfo(smiVENDORINFO* info);
// Translate mode UNTRANSLATED_V1 (the default) or UNTRANSLATED_V2; entities made
// afterwards speak SNMPv1 or v2c. Retransmit mode OFF (the default) sends each
// message once; ON resends after the entity's time-out, up to its retry count.
SNMPAPI_STATUS SnmpSetTranslateMode(smiUINT32 mode);
SNMPAPI_STATUS SnmpGetTranslateMode(smiUINT32* mode);
SNMPAPI_STATUS SnmpSetRetransmitMode(smiUINT32 mode);
SNMPAPI_STATUS SnmpGetRetransmitMode(smiUINT32* mode);
// The code of the last failure: of this thread for session 0, else of that session.
SNMPAPI_STATUS SnmpGetLastError(HSNMP_SESSION session);

// Sessions. The window must be null: notifications go to the callback only.
// SnmpClose returns once no callback of the session runs or can start, except
// when it is called on the receive thread itself.
HSNMP_SESSION SnmpCreateSession(void* window, smiUINT32 message, SNMPAPI_CALLBACK callback,
                                void* clientData);
SNMPAPI_STATUS SnmpClose(HSNMP_SESSION session);

// Entities are literal IPv4 addresses ("a.b.c.d"), no names; the port is the
// layer's default agent port until SnmpSetPort. Time-outs are in hundredths of
// a second.
HSNMP_ENTITY SnmpStrToEntity(HSNMP_SESSION session, const char* text);
SNMPAPI_STATUS SnmpEntityToStr(HSNMP_ENTITY entity, smiUINT32 size, char* text);
SNMPAPI_STATUS SnmpFreeEntity(HSNMP_ENTITY entity);
SNMPAPI_STATUS SnmpSetPort(HSNMP_ENTITY entity, smiUINT32 port);
SNMPAPI_STATUS SnmpSetTimeout(HSNMP_ENTITY entity, smiUINT32 timeout);
SNMPAPI_STATUS SnmpGetTimeout(HSNMP_ENTITY entity, smiUINT32* timeout);
SNMPAPI_STATUS SnmpSetRetry(HSNMP_ENTITY entity, smiUINT32 retries);
SNMPAPI_STATUS SnmpGetRetry(HSNMP_ENTITY entity, smiUINT32* retries);

// Contexts are SNMPv1/v2c community names. The same bytes on the same session
// give the same handle (counted), which received messages report as well.
HSNMP_CONTEXT SnmpStrToContext(HSNMP_SESSION session, const smiOCTETS* community);
SNMPAPI_STATUS SnmpFreeContext(HSNMP_CONTEXT context);

// Object identifiers: 1 to 128 decimal sub-identifiers of 32 bits. SnmpStrToOid
// returns the count; SnmpOidToStr the length written with its terminating NUL.
SNMPAPI_STATUS SnmpStrToOid(const char* text, smiOID* oid);
SNMPAPI_STATUS SnmpOidToStr(const smiOID* oid, smiUINT32 size, char* text);
SNMPAPI_STATUS SnmpOidCopy(const smiOID* source, smiOID* copy);
// maxLength 0 compares every sub-identifier.
SNMPAPI_STATUS SnmpOidCompare(const smiOID* a, const smiOID* b, smiUINT32 maxLength,
                              smiINT32* result);
SNMPAPI_STATUS SnmpFreeDescriptor(smiUINT32 syntax, smiOID* descriptor);
SNMPAPI_STATUS SnmpFreeDescriptor(smiUINT32 syntax, smiOCTETS* descriptor);

// Variable-binding lists; bindings count from 1, and SnmpSetVb with index 0
// appends. A name must be encodable (two sub-identifiers or more, a first arc
// of 0..2, a second below 40 under 0 and 1).
HSNMP_VBL SnmpCreateVbl(HSNMP_SESSION session, const smiOID* name, const smiVALUE* value);
SNMPAPI_STATUS SnmpSetVb(HSNMP_VBL vbl, smiUINT32 index, const smiOID* name, const smiVALUE* value);
SNMPAPI_STATUS SnmpGetVb(HSNMP_VBL vbl, smiUINT32 index, smiOID* name, smiVALUE* value);
SNMPAPI_STATUS SnmpCountVbl(HSNMP_VBL vbl);
SNMPAPI_STATUS SnmpFreeVbl(HSNMP_VBL vbl);

// PDUs. Request id 0 lets the layer pick an unpredictable one. The PDU keeps a
// copy of the list; SnmpGetPduData hands out a new list (to be freed) when asked.
// For GETBULK the error status and index carry non-repeaters and max-repetitions.
HSNMP_PDU SnmpCreatePdu(HSNMP_SESSION session, smiINT type, smiINT32 requestId, smiINT errorStatus,
                        smiINT errorIndex, HSNMP_VBL vbl);
SNMPAPI_STATUS SnmpGetPduData(HSNMP_PDU pdu, smiINT* type, smiINT32* requestId, smiINT* errorStatus,
                              smiINT* errorIndex, HSNMP_VBL* vbl);
// Also releases the entities and the context that came with a received message.
SNMPAPI_STATUS SnmpFreePdu(HSNMP_PDU pdu);

// Messages. A response is accepted only from the address and port its request
// went to, with its request id outstanding, its community and its version.
SNMPAPI_STATUS SnmpSendMsg(HSNMP_SESSION session, HSNMP_ENTITY source, HSNMP_ENTITY destination,
                           HSNMP_CONTEXT context, HSNMP_PDU pdu);
SNMPAPI_STATUS SnmpRecvMsg(HSNMP_SESSION session, HSNMP_ENTITY* source, HSNMP_ENTITY* destination,
                           HSNMP_CONTEXT* context, HSNMP_PDU* pdu);
SNMPAPI_STATUS SnmpCancelMsg(HSNMP_SESSION session, smiINT32 requestId);

// Trap registration for the traps of one remote entity: the source entity, or
// the destination entity when no source is given. The trap listener is open
// while a registration exists; a trap is delivered only when its UDP source is
// the entity's address, its community the context's and its trap OID starts
// with the notification OID (null: every trap). SNMPv1 traps arrive translated
// into the SNMPv2 form.
SNMPAPI_STATUS SnmpRegister(HSNMP_SESSION session, HSNMP_ENTITY source, HSNMP_ENTITY destination,
                            HSNMP_CONTEXT context, const smiOID* notification, smiUINT32 state);
