// SNMPv1/v2c messages as the BER codec reads and writes them. A value's syntax
// is its BER tag, which is also its SNMP_SYNTAX_... code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace snmp_ber {

// Bounds of what the decoder accepts and the encoder writes.
inline constexpr std::size_t kMaxDatagram = 65507;
inline constexpr std::size_t kMaxOidArcs = 128;
inline constexpr std::size_t kMaxBindings = 2048;

inline constexpr std::int32_t kVersion1 = 0;
inline constexpr std::int32_t kVersion2c = 1;

struct Value {
    std::uint8_t syntax = 0x05;
    std::int32_t integer = 0;   // Integer
    std::uint64_t number = 0;   // Counter32, Gauge32, TimeTicks, UInteger32, Counter64
    std::vector<std::uint8_t> octets;  // Octets, Bits, Opaque, IpAddress, NSAP
    std::vector<std::uint32_t> oid;    // ObjectIdentifier
    friend bool operator==(const Value&, const Value&) = default;
};

struct VarBind {
    std::vector<std::uint32_t> name;
    Value value;
    friend bool operator==(const VarBind&, const VarBind&) = default;
};

// The fields of an SNMPv1 Trap-PDU that other PDUs do not have.
struct V1TrapFields {
    std::vector<std::uint32_t> enterprise;
    std::array<std::uint8_t, 4> agentAddress{};
    std::int32_t genericTrap = 0;
    std::int32_t specificTrap = 0;
    std::uint32_t timeStamp = 0;
    friend bool operator==(const V1TrapFields&, const V1TrapFields&) = default;
};

struct Pdu {
    std::uint8_t type = 0xA0;
    std::int32_t requestId = 0;
    std::int32_t errorStatus = 0;  // non-repeaters for GETBULK
    std::int32_t errorIndex = 0;   // max-repetitions for GETBULK
    std::vector<VarBind> bindings;
    V1TrapFields trap;             // type 0xA4 only
    friend bool operator==(const Pdu&, const Pdu&) = default;
};

struct Message {
    std::int32_t version = kVersion1;
    std::vector<std::uint8_t> community;
    Pdu pdu;
    friend bool operator==(const Message&, const Message&) = default;
};

// Whether a value of this syntax may appear in a message at all.
bool IsKnownSyntax(std::uint8_t syntax);

// Whether an OID can go on the wire: 2 to 128 arcs, the first 0..2, the second
// below 40 under 0 and 1, and 40 * first + second within 32 bits.
bool IsEncodableOid(std::span<const std::uint32_t> arcs);

// Decodes one datagram. Any malformed, truncated, oversized or unknown part
// refuses the whole datagram: definite lengths only, each checked against what
// remains, every tag checked, nothing left over.
bool DecodeMessage(std::span<const std::uint8_t> datagram, Message& message);

enum class EncodeResult { ok, invalid, tooBig };

// Encodes a message. invalid: a part cannot go on the wire (an OID or syntax
// that is not valid there, an IpAddress that is not 4 bytes, an unknown PDU
// type); tooBig: the result would exceed kMaxDatagram.
EncodeResult EncodeMessage(const Message& message, std::vector<std::uint8_t>& datagram);

} // namespace snmp_ber
