// Object identifiers as text and as sub-identifier arrays, and the caller-owned
// descriptor memory they live in. None of these needs SnmpStartup.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/snmp/layer_state.h"

namespace snmp_layer {

// The caller gets room for count arcs, left uninitialised. Only a successful allocation raises
// Globals().descriptors, and FreeDescriptorMemory lowers it again, so the counter holds the number
// of blocks still owned by callers.
smiUINT32* AllocateArcs(std::size_t count)
{
    auto* memory = static_cast<smiUINT32*>(std::malloc(count * sizeof(smiUINT32)));
    if (memory)
        Globals().descriptors.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

// Byte counterpart of AllocateArcs, under the same counter, so its blocks must also go back
// through FreeDescriptorMemory and not plain free.
smiBYTE* AllocateBytes(std::size_t count)
{
    auto* memory = static_cast<smiBYTE*>(std::malloc(count));
    if (memory)
        Globals().descriptors.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void FreeDescriptorMemory(void* memory)
{
    // An empty descriptor has a null ptr. Returning early keeps the counter from dropping for
    // memory that was never counted.
    if (!memory)
        return;
    std::free(memory);
    Globals().descriptors.fetch_sub(1, std::memory_order_relaxed);
}

// Whatever oid held before is overwritten and not freed, so a caller reusing a descriptor has to
// clear it first. An empty list succeeds with len 0 and a null ptr.
bool FillOid(const std::vector<std::uint32_t>& arcs, smiOID& oid)
{
    oid.len = 0;
    oid.ptr = nullptr;
    if (arcs.empty())
        return true;
    oid.ptr = AllocateArcs(arcs.size());
    if (!oid.ptr)
        return false;
    std::memcpy(oid.ptr, arcs.data(), arcs.size() * sizeof(smiUINT32));
    // Set only once the arcs are in place, so a failed allocation leaves an empty descriptor and
    // not a length without memory.
    oid.len = smiUINT32(arcs.size());
    return true;
}

namespace {

// 1 to 128 decimal arcs of 32 bits, one optional leading ".", nothing else:
// no names, signs, blanks or empty arcs.
bool ParseOid(const char* text, std::vector<std::uint32_t>& arcs)
{
    const char* at = text;
    if (*at == '.')
        ++at;
    for (;;) {
        // Each arc must begin with a digit, which turns away "", ".", "1..3" and "1.3." alike.
        if (*at < '0' || *at > '9')
            return false;
        std::uint64_t arc = 0;
        while (*at >= '0' && *at <= '9') {
            arc = arc * 10 + std::uint64_t(*at - '0');
            // Checked after every digit, so the 64-bit sum never gets past ten times the 32-bit
            // maximum plus 9 and cannot wrap. 4294967295 passes, 4294967296 does not.
            if (arc > 0xFFFFFFFFu)
                return false;
            ++at;
        }
        // Tested before the push, so the 128th arc is accepted and the 129th refused.
        if (arcs.size() == snmp_ber::kMaxOidArcs)
            return false;
        arcs.push_back(std::uint32_t(arc));
        if (*at == '\0')
            return true;
        if (*at != '.')
            return false;
        ++at;
    }
}

bool IsUsableOid(const smiOID* oid)
{
    return oid && oid->len > 0 && oid->len <= snmp_ber::kMaxOidArcs && oid->ptr;
}

// Frees the memory of an smiOID or smiOCTETS and leaves it empty.
template <typename Descriptor>
SNMPAPI_STATUS ClearDescriptor(Descriptor& descriptor)
{
    // Clearing ptr afterwards makes a second call on the same descriptor harmless, since it then
    // passes null.
    FreeDescriptorMemory(descriptor.ptr);
    descriptor.ptr = nullptr;
    descriptor.len = 0;
    return SNMPAPI_SUCCESS;
}

} // namespace
} // namespace snmp_layer

using namespace snmp_layer;

SNMPAPI_STATUS SnmpStrToOid(const char* text, smiOID* oid)
{
    CountCall();
    if (!text || !oid)
        return Fail(SNMPAPI_OID_INVALID);
    std::vector<std::uint32_t> arcs;
    if (!ParseOid(text, arcs))
        return Fail(SNMPAPI_OID_INVALID);
    if (!FillOid(arcs, *oid))
        return Fail(SNMPAPI_ALLOC_ERROR);
    return oid->len;
}

// Success returns the length including the terminator: "1.3.6" returns 6 and needs a size of at
// least 6.
SNMPAPI_STATUS SnmpOidToStr(const smiOID* oid, smiUINT32 size, char* text)
{
    CountCall();
    if (!IsUsableOid(oid))
        return Fail(SNMPAPI_OID_INVALID);
    if (!text || size == 0)
        return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    std::size_t used = 0;
    for (smiUINT32 i = 0; i < oid->len; ++i) {
        // The longest piece is ".4294967295", 11 characters and a terminator.
        char arc[12];
        const int length = std::snprintf(arc, sizeof arc, i == 0 ? "%u" : ".%u", oid->ptr[i]);
        // The extra 1 reserves the terminator. For 1.3.6 with size 5, used is 3 before the last
        // piece, and 3 + 2 + 1 exceeds 5.
        if (used + std::size_t(length) + 1 > size)
            return Fail(SNMPAPI_OUTPUT_TRUNCATED);
        std::memcpy(text + used, arc, std::size_t(length));
        used += std::size_t(length);
    }
    text[used] = '\0';
    return smiUINT32(used + 1);
}

// The copy gets its own arcs, so either descriptor can be freed without affecting the other.
SNMPAPI_STATUS SnmpOidCopy(const smiOID* source, smiOID* copy)
{
    CountCall();
    if (!IsUsableOid(source) || !copy)
        return Fail(SNMPAPI_OID_INVALID);
    std::vector<std::uint32_t> arcs(source->ptr, source->ptr + source->len);
    if (!FillOid(arcs, *copy))
        return Fail(SNMPAPI_ALLOC_ERROR);
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpOidCompare(const smiOID* a, const smiOID* b, smiUINT32 maxLength,
                              smiINT32* result)
{
    CountCall();
    if (!IsUsableOid(a) || !IsUsableOid(b) || !result)
        return Fail(SNMPAPI_OID_INVALID);
    if (maxLength > snmp_ber::kMaxOidArcs)
        return Fail(SNMPAPI_SIZE_INVALID);
    smiUINT32 lengthA = a->len;
    smiUINT32 lengthB = b->len;
    if (maxLength != 0) {
        lengthA = std::min(lengthA, maxLength);
        lengthB = std::min(lengthB, maxLength);
    }
    const smiUINT32 common = std::min(lengthA, lengthB);
    for (smiUINT32 i = 0; i < common; ++i) {
        if (a->ptr[i] != b->ptr[i]) {
            *result = a->ptr[i] < b->ptr[i] ? -1 : 1;
            return SNMPAPI_SUCCESS;
        }
    }
    *result = lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpFreeDescriptor(smiUINT32 syntax, smiOID* descriptor)
{
    CountCall();
    if (syntax != SNMP_SYNTAX_OID)
        return Fail(SNMPAPI_SYNTAX_INVALID);
    if (!descriptor)
        return Fail(SNMPAPI_OID_INVALID);
    return ClearDescriptor(*descriptor);
}

SNMPAPI_STATUS SnmpFreeDescriptor(smiUINT32 syntax, smiOCTETS* descriptor)
{
    CountCall();
    // The syntaxes whose value is held in an smiOCTETS; an OID goes through the other overload.
    switch (syntax) {
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_NSAPADDR:
        break;
    default:
        return Fail(SNMPAPI_SYNTAX_INVALID);
    }
    if (!descriptor)
        return Fail(SNMPAPI_SIZE_INVALID);
    return ClearDescriptor(*descriptor);
}
