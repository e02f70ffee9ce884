// One SNMP variable binding: an object identifier and a typed value, with the
// exact value text the rest of the program reads and matches.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cstring.h"
#include "platform/snmp/snmp_api.h"
#include "snmp/smi_value_holder.h"
#include "snmp/snmp_layer_handles.h"

// Bytes of the buffer an OID is rendered into: 128 sub-ids of up to 10
// digits, their dots and the terminating NUL.
inline constexpr int SNMP_OID_TEXT_SIZE = 1409;

class SNMPObject {
public:
    // An object of syntax NULL; a non-empty text becomes its OID (throws
    // SNMPException* when the text is no OID).
    explicit SNMPObject(const CString& oidText = CString());
    SNMPObject(const SNMPObject& other);
    SNMPObject& operator=(const SNMPObject& other);
    virtual ~SNMPObject();

    // Replaces the OID; an empty text leaves the object without one.
    void SetOid(const CString& text);
    const smiOID* GetOid() const;
    // Dotted decimal without a leading dot; empty without OID.
    CString GetOidString() const;
    int Compare(const SNMPObject& other) const;
    int CompareOid(const CString& text) const;

    void FromSmiValue(const smiVALUE& value);
    // For a SET binding; the holder owns what the value points into.
    void ToSmiValue(snmp_client::SmiValueHolder& value) const;

    CString ValueToString() const;
    CString ToString() const { return ValueToString(); }
    CString TypeName() const;
    int TypeIndex() const;

    smiUINT32 GetSyntax() const { return m_syntax; }
    const CString& GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }
    void SetBytes(const smiBYTE* bytes, smiUINT32 count);

private:
    smiUINT32 m_syntax = SNMP_SYNTAX_NULL;
    snmp_client::OwnedOid m_oid;
    bool m_binary = false;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    CString m_text;
    std::vector<smiBYTE> m_bytes;
};
