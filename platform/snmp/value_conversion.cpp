// Between the caller's smiOID/smiVALUE and the codec's bindings.
#include <cstring>

#include "platform/snmp/layer_state.h"

namespace snmp_layer {
namespace {

constexpr std::size_t kMaxNsapBytes = 21;

// A null pointer is accepted with length 0 and gives an empty string. The length limit is tested
// before anything is copied.
bool CopyOctets(const smiOCTETS& from, snmp_ber::Value& to, smiUINT32& error)
{
    if ((from.len > 0 && !from.ptr) || from.len > snmp_ber::kMaxDatagram) {
        error = SNMPAPI_SIZE_INVALID;
        return false;
    }
    to.octets.assign(from.ptr, from.ptr + from.len);
    return true;
}

} // namespace

// The error is set ahead of each group of checks, so it means something only when the result is
// false; after a success it still holds a leftover code. A failure can leave the binding partly
// filled.
bool ToBinding(const smiOID* name, const smiVALUE* value, snmp_ber::VarBind& binding,
               smiUINT32& error)
{
    error = SNMPAPI_OID_INVALID;
    if (!name || name->len == 0 || name->len > snmp_ber::kMaxOidArcs || !name->ptr)
        return false;
    binding.name.assign(name->ptr, name->ptr + name->len);
    if (!snmp_ber::IsEncodableOid(binding.name))
        return false;
    snmp_ber::Value& out = binding.value;
    // Clears what a reused binding held before. With a null value the binding keeps this default.
    out = snmp_ber::Value{};
    if (!value)
        return true;
    error = SNMPAPI_SYNTAX_INVALID;
    // The cast keeps only the low byte, but the switch tests the full value: 0x104 is stored as
    // 0x04 yet reaches the default case and fails.
    out.syntax = std::uint8_t(value->syntax);
    switch (value->syntax) {
    case SNMP_SYNTAX_INT:
        out.integer = value->value.sNumber;
        return true;
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_OPAQUE:
        return CopyOctets(value->value.string, out, error);
    case SNMP_SYNTAX_IPADDR:
        // An IpAddress is four bytes on the wire; anything else is no address.
        if (value->value.string.len != 4)
            return false;
        return CopyOctets(value->value.string, out, error);
    case SNMP_SYNTAX_NSAPADDR:
        if (value->value.string.len > kMaxNsapBytes) {
            error = SNMPAPI_SIZE_INVALID;
            return false;
        }
        return CopyOctets(value->value.string, out, error);
    case SNMP_SYNTAX_OID: {
        const smiOID& oid = value->value.oid;
        // An OID used as a value must meet the same rules as a name, and reports the same error.
        error = SNMPAPI_OID_INVALID;
        if (oid.len == 0 || oid.len > snmp_ber::kMaxOidArcs || !oid.ptr)
            return false;
        out.oid.assign(oid.ptr, oid.ptr + oid.len);
        return snmp_ber::IsEncodableOid(out.oid);
    }
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32:
        out.number = value->value.uNumber;
        return true;
    case SNMP_SYNTAX_CNTR64:
        // Widening comes first because shifting a 32-bit value by 32 is undefined. A hipart of 1
        // and a lopart of 2 give 4294967298.
        out.number = (std::uint64_t(value->value.hNumber.hipart) << 32) | value->value.hNumber.lopart;
        return true;
    case SNMP_SYNTAX_NULL:
    case SNMP_SYNTAX_NOSUCHOBJECT:
    case SNMP_SYNTAX_NOSUCHINSTANCE:
    case SNMP_SYNTAX_ENDOFMIBVIEW:
        // These syntaxes carry no data; the tag alone is the value.
        return true;
    default:
        return false;
    }
}

// The reverse of ToBinding. Octets and OIDs are copied into newly allocated memory, which has to
// be released; false means that the copy could not be made.
bool FillValue(const snmp_ber::Value& from, smiVALUE& value)
{
    // Zeroing first gives empty octets a null pointer with length 0, with no allocation to free.
    std::memset(&value, 0, sizeof value);
    value.syntax = from.syntax;
    switch (from.syntax) {
    case SNMP_SYNTAX_INT:
        value.value.sNumber = from.integer;
        return true;
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_NSAPADDR:
        if (from.octets.empty())
            return true;
        value.value.string.ptr = AllocateBytes(from.octets.size());
        if (!value.value.string.ptr)
            return false;
        std::memcpy(value.value.string.ptr, from.octets.data(), from.octets.size());
        // Set only once the memory exists, so a failed allocation leaves length 0 beside the null
        // pointer.
        value.value.string.len = smiUINT32(from.octets.size());
        return true;
    case SNMP_SYNTAX_OID:
        return FillOid(from.oid, value.value.oid);
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32:
        value.value.uNumber = smiUINT32(from.number);
        return true;
    case SNMP_SYNTAX_CNTR64:
        value.value.hNumber.hipart = smiUINT32(from.number >> 32);
        // The cast keeps the low 32 bits: 4294967298 splits back into 1 and 2.
        value.value.hNumber.lopart = smiUINT32(from.number);
        return true;
    default:
        // Covers the syntaxes without data, for which the tag copied above is enough; an unknown
        // tag is passed on in the same way with a zeroed value.
        return true;
    }
}

} // namespace snmp_layer
