// Dotted IPv4 text as the Live Discover ranges and the probes read it: four
// decimal numbers, leading zeros allowed. This reading is the only one used,
// so "010.0.0.1" is 10.0.0.1 everywhere (the C library would read it as octal).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "floorplan/data_file.h"
#include "platform/cstring.h"

struct Ipv4Address {
    std::array<std::uint8_t, 4> octets{};

    // Host byte order: 127.0.0.1 is 0x7F000001.
    std::uint32_t ToHostOrder() const;
    static Ipv4Address FromHostOrder(std::uint32_t value);
    // "%d.%d.%d.%d"
    CString ToString() const;
    friend bool operator==(const Ipv4Address&, const Ipv4Address&) = default;
};

// Whether text is a dotted IPv4 address; its four numbers are stored in
// order. Outputs may have been written when the result is false.
bool ParseIPAddress(const CString& text, int* a, int* b, int* c, int* d);

// The address of dotted text, or nullopt when ParseIPAddress refuses it.
std::optional<Ipv4Address> ParseIpv4(const CString& text);

// Both parse and a is at or below b.
bool IsIPLessOrEqual(const CString& a, const CString& b);

// Every IP range record (type HWTYPE_LD_RANGE: first address in m_strName,
// last in m_strIP) has both addresses and its first at or below its last.
// True also when there is no range.
bool ValidateIPRanges(const RecordArray& records);

// Replaces ip by the next address: the last number grows and carries into
// the ones before it; the first is not limited, so 255.255.255.255 becomes
// 256.0.0.0, which no longer parses and so ends a range walk. Text that does
// not parse is left as it is.
void IncrementIPAddress(CString& ip);
