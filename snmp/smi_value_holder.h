// A smiVALUE with the storage it points into, released together; what
// SNMPObject::ToSmiValue fills for a SET binding.
#pragma once

#include <cstring>
#include <vector>

#include "platform/snmp/snmp_api.h"
#include "snmp/snmp_layer_handles.h"

namespace snmp_client {

class SmiValueHolder {
public:
    SmiValueHolder() { Clear(SNMP_SYNTAX_NULL); }
    SmiValueHolder(const SmiValueHolder&) = delete;
    SmiValueHolder& operator=(const SmiValueHolder&) = delete;

    const smiVALUE& Value() const { return m_value; }

    // A value without storage, syntax set and the first word zero.
    smiVALUE& Clear(smiUINT32 syntax)
    {
        m_octets.clear();
        m_oid.Reset();
        std::memset(&m_value, 0, sizeof m_value);
        m_value.syntax = syntax;
        return m_value;
    }

    void SetOctets(smiUINT32 syntax, std::vector<smiBYTE> octets)
    {
        Clear(syntax);
        m_octets = std::move(octets);
        m_value.value.string.len = smiUINT32(m_octets.size());
        m_value.value.string.ptr = m_octets.empty() ? nullptr : m_octets.data();
    }

    // An OID value; an unset OID gives an empty one, which no list accepts.
    void SetOid(OwnedOid oid)
    {
        Clear(SNMP_SYNTAX_OID);
        m_oid = std::move(oid);
        m_value.value.oid = m_oid.Get();
    }

private:
    smiVALUE m_value;
    std::vector<smiBYTE> m_octets;
    OwnedOid m_oid;
};

} // namespace snmp_client
