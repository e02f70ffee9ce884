// The value text of every syntax and the type names: what Live Stat matches
// its expressions against, so each form is fixed to the character.
#include <cinttypes>

#include "snmp/snmp_object.h"

namespace {

// The order is tied to the numbers TypeIndex returns; a new name needs a change in both places.
const char* const kTypeNames[12] = {
    "Integer", "Octets", "Opaque", "Bits", "Counter64", "Counter32",
    "Gauge32", "UnsignedInteger32", "TimeTicks", "ObjectIdentifier", "IPAddr", "Null",
};

// days,h:m:s.mmm from hundredths of a second, no leading zeros but in the
// milliseconds.
CString TimeTicksText(std::uint64_t ticks)
{
    // For 9006105 ticks the rest is 5 and the seconds are 90061, which is one day and 3661
    // seconds, so the text is "1,1:1:1.050".
    const std::uint64_t hundredths = ticks % 100;
    const std::uint64_t seconds = ticks / 100;
    CString text;
    text.Format("%" PRIu64 ",%" PRIu64 ":%" PRIu64 ":%" PRIu64 ".%03" PRIu64, seconds / 86400,
                (seconds % 86400) / 3600, (seconds % 3600) / 60, seconds % 60, hundredths * 10);
    return text;
}

} // namespace

CString SNMPObject::ValueToString() const
{
    CString text;
    switch (m_syntax) {
    case SNMP_SYNTAX_INT:
        text.Format("%" PRId64, m_signed);
        return text;
    // The 32-bit and 64-bit unsigned kinds share one 64-bit member, so one format serves them all.
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_UINT32:
    case SNMP_SYNTAX_CNTR64:
        text.Format("%" PRIu64, m_unsigned);
        return text;
    case SNMP_SYNTAX_TIMETICKS:
        return TimeTicksText(m_unsigned);
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_OPAQUE:
        // Text is put between quotes as it stands, without escaping quotes inside it. An empty
        // text therefore gives two quotes, while an empty binary value gives the word "empty".
        if (!m_binary)
            return "\"" + m_text + "\"";
        if (m_bytes.empty())
            return "empty";
        for (std::size_t i = 0; i < m_bytes.size(); ++i) {
            CString byte;
            // The dash goes before each byte except the first, and the precision pads to two
            // digits: bytes 10, 255, 0 become "0A-FF-00".
            byte.Format(i == 0 ? "%2.2X" : "-%2.2X", unsigned(m_bytes[i]));
            text += byte;
        }
        return text;
    case SNMP_SYNTAX_OID:
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_NSAPADDR:
        return m_text;
    case SNMP_SYNTAX_NULL:
        return "null";
    case SNMP_SYNTAX_NOSUCHOBJECT:
        return "no such object";
    case SNMP_SYNTAX_NOSUCHINSTANCE:
        return "no such instance";
    case SNMP_SYNTAX_ENDOFMIBVIEW:
        return "end of mib";
    default:
        // An unknown syntax still yields a text, with its number in it.
        text.Format("not printable (%u)", unsigned(m_syntax));
        return text;
    }
}

// Gives the position in kTypeNames. Both address syntaxes share 10.
int SNMPObject::TypeIndex() const
{
    switch (m_syntax) {
    case SNMP_SYNTAX_INT: return 0;
    case SNMP_SYNTAX_OCTETS: return 1;
    case SNMP_SYNTAX_OPAQUE: return 2;
    case SNMP_SYNTAX_BITS: return 3;
    case SNMP_SYNTAX_CNTR64: return 4;
    case SNMP_SYNTAX_CNTR32: return 5;
    case SNMP_SYNTAX_GAUGE32: return 6;
    case SNMP_SYNTAX_UINT32: return 7;
    case SNMP_SYNTAX_TIMETICKS: return 8;
    case SNMP_SYNTAX_OID: return 9;
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_NSAPADDR: return 10;
    // Null, the three exception values such as "no such object", and unknown syntaxes all end
    // here, so the type name cannot tell them apart; ValueToString can.
    default: return 11;
    }
}

CString SNMPObject::TypeName() const
{
    return kTypeNames[TypeIndex()];
}
