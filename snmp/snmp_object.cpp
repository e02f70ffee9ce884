// SNMPObject: its OID, copies, and conversions from and to the layer's values.
#include "snmp/snmp_object.h"

#include "snmp/snmp_exception.h"

namespace {

// Decides whether octets are kept as text or as bytes. LF and CR pass, but one tab or NUL makes
// the whole value binary. Empty octets count as printable, and their pointer is not read.
bool IsPrintable(const smiOCTETS& octets)
{
    for (smiUINT32 i = 0; i < octets.len; ++i) {
        const smiBYTE byte = octets.ptr[i];
        if ((byte < 0x20 || byte > 0x7E) && byte != 0x0A && byte != 0x0D)
            return false;
    }
    return true;
}

} // namespace

SNMPObject::SNMPObject(const CString& oidText)
{
    SetOid(oidText);
}

SNMPObject::SNMPObject(const SNMPObject& other)
    : m_syntax(other.m_syntax), m_binary(other.m_binary), m_signed(other.m_signed),
      m_unsigned(other.m_unsigned), m_text(other.m_text), m_bytes(other.m_bytes)
{
    // The layer makes the copy, because two objects sharing one pointer would both free the same
    // sub-identifiers.
    if (other.m_oid.IsSet())
        SnmpOidCopy(&other.m_oid.Get(), m_oid.Out());
}

SNMPObject& SNMPObject::operator=(const SNMPObject& other)
{
    if (this == &other)
        return *this;
    // The copy is made in a local; moving it in then frees the old OID, and an unset source leaves
    // this object unset as well.
    snmp_client::OwnedOid oid;
    if (other.m_oid.IsSet())
        SnmpOidCopy(&other.m_oid.Get(), oid.Out());
    m_oid = std::move(oid);
    m_syntax = other.m_syntax;
    m_binary = other.m_binary;
    m_signed = other.m_signed;
    m_unsigned = other.m_unsigned;
    m_text = other.m_text;
    m_bytes = other.m_bytes;
    return *this;
}

SNMPObject::~SNMPObject() = default;

// The old OID goes before the new text is tried, so empty text clears it and a failed conversion
// leaves none instead of the previous one.
void SNMPObject::SetOid(const CString& text)
{
    m_oid.Reset();
    if (text.IsEmpty())
        return;
    if (SnmpStrToOid(text.c_str(), m_oid.Out()) == SNMPAPI_FAILURE) {
        m_oid.Reset();
        SNMP_THROW(int(SnmpGetLastError(0)), "Could not convert OID from string representation");
    }
}

const smiOID* SNMPObject::GetOid() const
{
    return m_oid.IsSet() ? &m_oid.Get() : nullptr;
}

CString SNMPObject::GetOidString() const
{
    if (!m_oid.IsSet())
        return CString();
    char text[SNMP_OID_TEXT_SIZE];
    if (SnmpOidToStr(&m_oid.Get(), sizeof text, text) == SNMPAPI_FAILURE)
        SNMP_THROW(int(SnmpGetLastError(0)), "Failed to convert OID to string");
    return CString(text);
}

int SNMPObject::Compare(const SNMPObject& other) const
{
    if (!m_oid.IsSet() || !other.m_oid.IsSet())
        SNMP_THROW(int(SNMPAPI_OTHER_ERROR), "SNMP object OID(s) not initialized");
    smiINT32 result = 0;
    // The length limit of 0 compares the OIDs in full. The result is negative, zero or positive,
    // as this OID sorts before, equal to or after the other.
    if (SnmpOidCompare(&m_oid.Get(), &other.m_oid.Get(), 0, &result) != SNMPAPI_SUCCESS)
        SNMP_THROW(int(SnmpGetLastError(0)), "Could not compare OIDs");
    return result;
}

int SNMPObject::CompareOid(const CString& text) const
{
    if (!m_oid.IsSet())
        SNMP_THROW(int(SNMPAPI_OTHER_ERROR), "SNMP object OID not initialized");
    snmp_client::OwnedOid other;
    if (SnmpStrToOid(text.c_str(), other.Out()) == SNMPAPI_FAILURE)
        SNMP_THROW(int(SnmpGetLastError(0)), "Could not convert OID from string representation");
    smiINT32 result = 0;
    if (SnmpOidCompare(&m_oid.Get(), &other.Get(), 0, &result) != SNMPAPI_SUCCESS) {
        other.Reset();
        SNMP_THROW(int(SnmpGetLastError(0)), "Could not compare OIDs");
    }
    return result;
}

void SNMPObject::SetBytes(const smiBYTE* bytes, smiUINT32 count)
{
    if (bytes && count != 0)
        m_bytes.assign(bytes, bytes + count);
    else
        m_bytes.clear();
}

// Clears every value field first, because each syntax fills only some of them and leftovers of an
// earlier value would survive. The object's own OID is not touched. For octet strings m_binary
// tells whether m_text or m_bytes holds the value, and ToSmiValue relies on it.
void SNMPObject::FromSmiValue(const smiVALUE& value)
{
    m_syntax = value.syntax;
    m_binary = false;
    m_signed = 0;
    m_unsigned = 0;
    m_text.Empty();
    m_bytes.clear();
    switch (value.syntax) {
    case SNMP_SYNTAX_INT:
        m_signed = value.value.sNumber;
        break;
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_OPAQUE: {
        const smiOCTETS& octets = value.value.string;
        // A length without a pointer cannot be read; the value stays empty text under its syntax.
        if (octets.len != 0 && !octets.ptr)
            break;
        if (IsPrintable(octets)) {
            m_text = CString(reinterpret_cast<const char*>(octets.ptr), octets.len);
        } else {
            m_binary = true;
            SetBytes(octets.ptr, octets.len);
        }
        break;
    }
    case SNMP_SYNTAX_OID: {
        char text[SNMP_OID_TEXT_SIZE];
        // A failed conversion leaves the text empty and does not throw, unlike GetOidString.
        if (SnmpOidToStr(&value.value.oid, sizeof text, text) != SNMPAPI_FAILURE)
            m_text = text;
        break;
    }
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_NSAPADDR: {
        const smiOCTETS& octets = value.value.string;
        for (smiUINT32 i = 0; octets.ptr && i < octets.len; ++i) {
            CString part;
            part.Format(i == 0 ? "%u" : ".%u", unsigned(octets.ptr[i]));
            m_text += part;
        }
        break;
    }
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32:
        m_unsigned = value.value.uNumber;
        break;
    case SNMP_SYNTAX_CNTR64:
        // Widened before the shift, since shifting a 32-bit value by 32 is undefined. A hipart of
        // 1 and a lopart of 2 give 4294967298.
        m_unsigned = (std::uint64_t(value.value.hNumber.hipart) << 32) | value.value.hNumber.lopart;
        break;
    default:
        break;
    }
}

// The reverse of FromSmiValue. The holder gets its own copy of octets and OIDs, so the result does
// not depend on this object afterwards, but its pointers last only until the holder is refilled or
// destroyed.
void SNMPObject::ToSmiValue(snmp_client::SmiValueHolder& value) const
{
    switch (m_syntax) {
    case SNMP_SYNTAX_INT:
        // Keeps the low 32 bits as they are: 0xFFFFFFFF there becomes -1.
        value.Clear(m_syntax).value.sNumber = smiINT32(std::uint32_t(m_signed));
        break;
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_OPAQUE:
        if (m_binary)
            value.SetOctets(m_syntax, m_bytes);
        else
            value.SetOctets(m_syntax, std::vector<smiBYTE>(m_text.str().begin(), m_text.str().end()));
        break;
    case SNMP_SYNTAX_OID: {
        snmp_client::OwnedOid oid;
        // Text that is no OID does not throw here; it goes on as an unset OID.
        if (SnmpStrToOid(m_text.c_str(), oid.Out()) == SNMPAPI_FAILURE)
            oid.Reset();
        value.SetOid(std::move(oid));
        break;
    }
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_NSAPADDR: {
        // One byte per dotted part, each read as atoi reads it.
        std::vector<smiBYTE> bytes;
        int start = 0;
        // Runs at least once, so empty text still gives one byte, 0.
        for (;;) {
            const int dot = m_text.Find('.', start);
            const CString part = dot < 0 ? m_text.Mid(start) : m_text.Mid(start, dot - start);
            // The mask keeps the low byte: a part of "300" becomes 44.
            bytes.push_back(smiBYTE(TextToInt(part) & 0xFF));
            if (dot < 0)
                break;
            start = dot + 1;
        }
        value.SetOctets(m_syntax, std::move(bytes));
        break;
    }
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32:
        value.Clear(m_syntax).value.uNumber = smiUINT32(m_unsigned);
        break;
    case SNMP_SYNTAX_CNTR64: {
        smiVALUE& out = value.Clear(m_syntax);
        // Splits what FromSmiValue joined: 4294967298 gives hipart 1 and lopart 2.
        out.value.hNumber.hipart = smiUINT32(m_unsigned >> 32);
        out.value.hNumber.lopart = smiUINT32(m_unsigned);
        break;
    }
    default:
        // Other syntaxes carry no value, so only the syntax itself is passed on.
        value.Clear(m_syntax);
        break;
    }
}
