// Entities (agent addresses) and contexts (community names).
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>

#include "platform/snmp/call_guard.h"

using namespace snmp_layer;

namespace {

constexpr smiUINT32 kEntityTextSize = 16;

} // namespace

// The new entity starts with one reference, the caller's, which SnmpFreeEntity gives back. Its
// version is taken from the translate mode now, so a later change of mode does not affect it.
HSNMP_ENTITY SnmpStrToEntity(HSNMP_SESSION session, const char* text)
{
    return WithSession(session, [&](LayerState& state, SessionRecord& record) {
        // Four decimal parts exactly: inet_aton would also take "10.1" or octal.
        in_addr address{};
        if (!text || ::inet_pton(AF_INET, text, &address) != 1)
            return Fail(SNMPAPI_ENTITY_UNKNOWN, &record);
        const std::int32_t version = state.translateMode == SNMPAPI_UNTRANSLATED_V2
                                         ? snmp_ber::kVersion2c
                                         : snmp_ber::kVersion1;
        // Endpoint addresses are kept in host byte order, which is what the shifts in
        // SnmpEntityToStr rely on.
        return AddEntity(state, session, Endpoint{ntohl(address.s_addr), DefaultAgentPort()},
                         version);
    });
}

SNMPAPI_STATUS SnmpEntityToStr(HSNMP_ENTITY entity, smiUINT32 size, char* text)
{
    return WithEntity(entity, [&](LayerState& state, EntityRecord& record) {
        char buffer[kEntityTextSize];
        const std::uint32_t a = record.endpoint.address;
        const int length = std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", a >> 24,
                                         (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
        if (!text || smiUINT32(length) + 1 > size)
            return Fail(SNMPAPI_OUTPUT_TRUNCATED, state, record.session);
        std::memcpy(text, buffer, std::size_t(length) + 1);
        return smiUINT32(length) + 1;
    });
}

// Gives up one reference. A request or queued message that holds another keeps the record, and so
// the handle, alive until it lets go.
SNMPAPI_STATUS SnmpFreeEntity(HSNMP_ENTITY entity)
{
    return WithEntity(entity, [&](LayerState& state, EntityRecord&) {
        ReleaseEntity(state, entity);
        return SNMPAPI_SUCCESS;
    });
}

SNMPAPI_STATUS SnmpSetPort(HSNMP_ENTITY entity, smiUINT32 port)
{
    return WithEntity(entity, [&](LayerState& state, EntityRecord& record) {
        // Checked before the cast to 16 bits, which would turn 65536 into 0.
        if (port == 0 || port > 0xFFFF)
            return Fail(SNMPAPI_OPERATION_INVALID, state, record.session);
        record.endpoint.port = std::uint16_t(port);
        return SNMPAPI_SUCCESS;
    });
}

SNMPAPI_STATUS SnmpSetTimeout(HSNMP_ENTITY entity, smiUINT32 timeout)
{
    return WithEntity(entity, [&](LayerState& state, EntityRecord& record) {
        if (timeout == 0)
            return Fail(SNMPAPI_OPERATION_INVALID, state, record.session);
        record.timeout = timeout;
        return SNMPAPI_SUCCESS;
    });
}

SNMPAPI_STATUS SnmpGetTimeout(HSNMP_ENTITY entity, smiUINT32* timeout)
{
    // The session is looked up so that a null output pointer is recorded as its last error too.
    return WithEntity(entity, [&](LayerState& state, EntityRecord& record) {
        return PutOrFail(timeout, record.timeout, FindSession(state, record.session));
    });
}

// Any count is accepted, 0 included, so unlike the port and the timeout there is no range to
// check.
SNMPAPI_STATUS SnmpSetRetry(HSNMP_ENTITY entity, smiUINT32 retries)
{
    return WithEntity(entity, [&](LayerState&, EntityRecord& record) {
        record.retries = retries;
        return SNMPAPI_SUCCESS;
    });
}

SNMPAPI_STATUS SnmpGetRetry(HSNMP_ENTITY entity, smiUINT32* retries)
{
    return WithEntity(entity, [&](LayerState& state, EntityRecord& record) {
        return PutOrFail(retries, record.retries, FindSession(state, record.session));
    });
}

// Each successful call takes one reference, whether it finds a context or makes one. Asking twice
// for "public" on one session returns the same handle with two references, and it takes two
// SnmpFreeContext calls to give them back.
HSNMP_CONTEXT SnmpStrToContext(HSNMP_SESSION session, const smiOCTETS* community)
{
    return WithSession(session, [&](LayerState& state, SessionRecord& record) {
        // An empty community may come with a null pointer. The length is limited before the bytes
        // are copied.
        if (!community || (community->len > 0 && !community->ptr)
            || community->len > snmp_ber::kMaxDatagram)
            return Fail(SNMPAPI_CONTEXT_UNKNOWN, &record);
        std::vector<std::uint8_t> bytes(community->ptr, community->ptr + community->len);
        // One handle per community and session, so that a response can name the
        // context its request was sent with.
        for (auto& [handle, context] : state.contexts) {
            // The session must match as well: closing a session erases its contexts, so a handle
            // shared between sessions would vanish for the other one.
            if (context.session == session && context.community == bytes) {
                ++context.references;
                return handle;
            }
        }
        const HSNMP_CONTEXT handle = NewHandle(state);
        // A fresh record already counts one reference, so only the branch above increments.
        ContextRecord& context = state.contexts[handle];
        context.session = session;
        context.community = std::move(bytes);
        return handle;
    });
}

// The record may be gone once ReleaseContext returns, so the body works with the handle and does
// not touch the record.
SNMPAPI_STATUS SnmpFreeContext(HSNMP_CONTEXT context)
{
    return WithContext(context, [&](LayerState& state, ContextRecord&) {
        ReleaseContext(state, context);
        return SNMPAPI_SUCCESS;
    });
}
