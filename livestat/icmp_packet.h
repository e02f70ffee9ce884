// The bytes of an ICMP echo: the request the probe sends, and the test a
// received packet must pass to count as the reply to it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "livestat/ip_address.h"

inline constexpr std::uint8_t kEchoPayloadByte = 'E';
inline constexpr std::size_t kIcmpHeaderBytes = 8;

struct EchoIdentity {
    std::uint16_t identifier = 0;
    std::uint16_t sequence = 0;
};

// RFC 1071 one's-complement sum, as it goes into the header.
std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes);

// Type 8, code 0, the checksum, identifier and sequence, then dataSize bytes
// of 'E'.
std::vector<std::uint8_t> BuildEchoRequest(EchoIdentity identity, std::uint8_t dataSize);

enum class EchoReplyMatch {
    NotOurs,    // another type, sender, identifier or sequence: keep waiting
    Valid,      // our reply with exactly the data sent
    WrongData,  // our reply, but its data differs in size or content
};

struct ExpectedEcho {
    Ipv4Address target;
    EchoIdentity identity;
    std::uint8_t dataSize = 0;
};

// packet is one datagram as received: from a raw socket it starts with the
// IP header, from a ping socket with the ICMP header. source is the sender
// the socket reported.
EchoReplyMatch MatchEchoReply(std::span<const std::uint8_t> packet, bool withIpHeader, Ipv4Address source,
                              const ExpectedEcho& expected);
