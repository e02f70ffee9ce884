/*
 * Lays out an echo request and judges received datagrams against it. The builder and the matcher
 * rely on the same header offsets (identifier at byte 4, sequence at 6, data from 8) and the same
 * payload byte, so a change on one side must be made on the other too. Nothing here keeps state
 * between calls.
 */
#include "livestat/icmp_packet.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kTypeEchoReply = 0;
constexpr std::uint8_t kTypeEchoRequest = 8;
constexpr std::size_t kMinIpHeaderBytes = 20;

std::uint16_t ReadBigEndian16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] << 8 | bytes[at + 1]);
}

void WriteBigEndian16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = std::uint8_t(value >> 8);
    bytes[at + 1] = std::uint8_t(value);
}

} // namespace

std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2)
        sum += std::uint32_t(bytes[i] << 8 | bytes[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (i < bytes.size())
        sum += std::uint32_t(bytes[i] << 8);
    // One round may leave a new carry: 0x1FFFF folds to 0x10000 and only then to 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return std::uint16_t(~sum);
}

std::vector<std::uint8_t> BuildEchoRequest(EchoIdentity identity, std::uint8_t dataSize)
{
    std::vector<std::uint8_t> packet(kIcmpHeaderBytes + dataSize, kEchoPayloadByte);
    packet[0] = kTypeEchoRequest;
    packet[1] = 0;
    // The checksum field must be zero while the sum runs, so the real value is written last.
    WriteBigEndian16(packet, 2, 0);
    WriteBigEndian16(packet, 4, identity.identifier);
    WriteBigEndian16(packet, 6, identity.sequence);
    WriteBigEndian16(packet, 2, InternetChecksum(packet));
    return packet;
}

EchoReplyMatch MatchEchoReply(std::span<const std::uint8_t> packet, bool withIpHeader, Ipv4Address source,
                              const ExpectedEcho& expected)
{
    if (withIpHeader) {
        if (packet.size() < kMinIpHeaderBytes || packet[0] >> 4 != 4)
            return EchoReplyMatch::NotOurs;
        // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes, and options make it
        // more.
        const std::size_t headerBytes = std::size_t(packet[0] & 0x0F) * 4;
        if (headerBytes < kMinIpHeaderBytes || packet.size() < headerBytes)
            return EchoReplyMatch::NotOurs;
        packet = packet.subspan(headerBytes);
    }
    // On loopback a raw socket reads our own request too; only type 0 counts.
    if (packet.size() < kIcmpHeaderBytes || packet[0] != kTypeEchoReply || packet[1] != 0 ||
        source != expected.target || ReadBigEndian16(packet, 4) != expected.identity.identifier ||
        ReadBigEndian16(packet, 6) != expected.identity.sequence)
        return EchoReplyMatch::NotOurs;
    // Data is compared only once the identity fits, so a stranger's packet is never reported as
    // WrongData.
    const auto data = packet.subspan(kIcmpHeaderBytes);
    if (data.size() != expected.dataSize ||
        !std::all_of(data.begin(), data.end(), [](std::uint8_t b) { return b == kEchoPayloadByte; }))
        return EchoReplyMatch::WrongData;
    return EchoReplyMatch::Valid;
}
