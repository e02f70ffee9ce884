// Owners of what the SNMP layer hands out: PDU, list, entity and context
// handles, OID descriptors and the copies SnmpGetVb fills in.
#pragma once

#include <utility>

#include "platform/snmp/snmp_api.h"

namespace snmp_client {

template <SNMPAPI_STATUS (*Free)(smiUINT32)>
class LayerHandle {
public:
    LayerHandle() = default;
    explicit LayerHandle(smiUINT32 handle) : m_handle(handle) {}
    LayerHandle(LayerHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, 0)) {}
    LayerHandle& operator=(LayerHandle&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, 0);
        }
        return *this;
    }
    LayerHandle(const LayerHandle&) = delete;
    LayerHandle& operator=(const LayerHandle&) = delete;
    ~LayerHandle() { Reset(); }

    smiUINT32 Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != 0; }
    void Reset(smiUINT32 handle = 0)
    {
        if (m_handle != 0)
            Free(m_handle);
        m_handle = handle;
    }

private:
    smiUINT32 m_handle = 0;
};

using PduHandle = LayerHandle<SnmpFreePdu>;
using VblHandle = LayerHandle<SnmpFreeVbl>;
using EntityHandle = LayerHandle<SnmpFreeEntity>;
using ContextHandle = LayerHandle<SnmpFreeContext>;

// An OID whose sub-identifiers the layer allocated.
class OwnedOid {
public:
    OwnedOid() = default;
    OwnedOid(OwnedOid&& other) noexcept : m_oid(std::exchange(other.m_oid, smiOID{0, nullptr})) {}
    OwnedOid& operator=(OwnedOid&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_oid = std::exchange(other.m_oid, smiOID{0, nullptr});
        }
        return *this;
    }
    OwnedOid(const OwnedOid&) = delete;
    OwnedOid& operator=(const OwnedOid&) = delete;
    ~OwnedOid() { Reset(); }

    bool IsSet() const { return m_oid.ptr != nullptr; }
    const smiOID& Get() const { return m_oid; }
    // Empties the OID and lends it to a layer call that fills it in.
    smiOID* Out()
    {
        Reset();
        return &m_oid;
    }
    void Reset()
    {
        if (m_oid.ptr)
            SnmpFreeDescriptor(SNMP_SYNTAX_OID, &m_oid);
        m_oid = smiOID{0, nullptr};
    }

private:
    smiOID m_oid{0, nullptr};
};

// The name and value SnmpGetVb fills in, given back to the layer on every path.
class BindingCopy {
public:
    BindingCopy() = default;
    BindingCopy(const BindingCopy&) = delete;
    BindingCopy& operator=(const BindingCopy&) = delete;
    ~BindingCopy();

    smiOID name{0, nullptr};
    smiVALUE value{SNMP_SYNTAX_NULL, {}};
};

inline BindingCopy::~BindingCopy()
{
    if (name.ptr)
        SnmpFreeDescriptor(SNMP_SYNTAX_OID, &name);
    switch (value.syntax) {
    case SNMP_SYNTAX_OID:
        if (value.value.oid.ptr)
            SnmpFreeDescriptor(SNMP_SYNTAX_OID, &value.value.oid);
        break;
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_NSAPADDR:
        if (value.value.string.ptr)
            SnmpFreeDescriptor(value.syntax, &value.value.string);
        break;
    default:
        break;
    }
}

} // namespace snmp_client
