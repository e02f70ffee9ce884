// Several workers ping at once and a raw socket sees every ICMP packet of the
// host, our own requests included: only the reply to this very echo may
// count. Each case is one received datagram.
#include <gtest/gtest.h>

#include "livestat/icmp_packet.h"

namespace {

// Packets are built in memory, changed byte by byte and given to MatchEchoReply, which sorts them
// into Valid, WrongData or NotOurs; no socket is opened. Reply turns a built request into its
// answer, and WithIpHeader puts an IP header in front, the form a raw socket delivers. Build and
// match have to agree on identity, size and fill bytes.
const Ipv4Address kTarget{{10, 0, 0, 2}};
const EchoIdentity kIdentity{0x1234, 0x0042};

// An echo reply repeats the request and differs in its type, 0 where the request has 8. The
// checksum stays as built for the request, and the table still expects Valid.
std::vector<std::uint8_t> Reply(std::uint8_t dataSize, EchoIdentity identity = kIdentity)
{
    auto packet = BuildEchoRequest(identity, dataSize);
    packet[0] = 0;
    return packet;
}

// The first byte holds version 4 and the header length in 4-byte words: 20 bytes give 0x45, 24
// give 0x46. So headerBytes has to be a multiple of 4.
std::vector<std::uint8_t> WithIpHeader(std::vector<std::uint8_t> icmp, std::size_t headerBytes = 20)
{
    icmp.insert(icmp.begin(), headerBytes, 0);
    icmp[0] = std::uint8_t(0x40 | headerBytes / 4);
    return icmp;
}

} // namespace

TEST(IcmpPacket, EchoRequestBytes)
{
    const auto packet = BuildEchoRequest(kIdentity, 32);
    ASSERT_EQ(packet.size(), 40u);
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    EXPECT_EQ(packet[4], 0x12);
    EXPECT_EQ(packet[5], 0x34);
    EXPECT_EQ(packet[6], 0x00);
    EXPECT_EQ(packet[7], 0x42);
    for (std::size_t i = 8; i < packet.size(); ++i)
        EXPECT_EQ(packet[i], 'E');
    EXPECT_EQ(InternetChecksum(packet), 0) << "a packet with its checksum sums to zero";
}

// The plain sum is 0x2ddf0; adding the carry 2 back in gives 0xddf2, and the checksum is its
// complement. A last odd byte counts as the high half of a word, so 0x01 adds 0x0100.
TEST(IcmpPacket, ChecksumOfKnownBytes)
{
    // RFC 1071's example words 0001 f203 f4f5 f6f7 sum to ddf2.
    const std::uint8_t words[] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
    EXPECT_EQ(InternetChecksum(words), std::uint16_t(~0xddf2));
    const std::uint8_t odd[] = {0x01};
    EXPECT_EQ(InternetChecksum(odd), std::uint16_t(~0x0100));
}

TEST(IcmpPacket, ReplyMatchTable)
{
    auto wrongContent = Reply(32);
    // Index 20 lies in the data, 12 bytes after the 8-byte ICMP header.
    wrongContent[20] = 'X';
    auto ownRequest = BuildEchoRequest(kIdentity, 32);
    auto unreachable = Reply(32);
    unreachable[0] = 3;
    auto nonZeroCode = Reply(32);
    nonZeroCode[1] = 1;
    auto notIpv4 = WithIpHeader(Reply(32));
    // 0x65 keeps a valid length but says version 6; 0x44 below keeps version 4 but claims 16
    // header bytes.
    notIpv4[0] = 0x65;
    auto headerTooShort = WithIpHeader(Reply(32));
    headerTooShort[0] = 0x44;
    auto truncated = Reply(32);
    truncated.resize(7);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> packet;
        bool withIpHeader;
        Ipv4Address source;
        EchoReplyMatch expected;
    };
    const Ipv4Address other{{10, 0, 0, 3}};
    // WrongData is kept for replies whose sender, type, code, identifier and sequence all match; a
    // mismatch in one of those gives NotOurs.
    const Case cases[] = {
        {"ping socket reply", Reply(32), false, kTarget, EchoReplyMatch::Valid},
        {"raw socket reply", WithIpHeader(Reply(32)), true, kTarget, EchoReplyMatch::Valid},
        {"raw reply with IP options", WithIpHeader(Reply(32), 24), true, kTarget, EchoReplyMatch::Valid},
        {"other sender", Reply(32), false, other, EchoReplyMatch::NotOurs},
        {"other identifier", Reply(32, {0x1235, 0x0042}), false, kTarget, EchoReplyMatch::NotOurs},
        {"other sequence", Reply(32, {0x1234, 0x0043}), false, kTarget, EchoReplyMatch::NotOurs},
        {"our own request on loopback", WithIpHeader(ownRequest), true, kTarget, EchoReplyMatch::NotOurs},
        {"destination unreachable", unreachable, false, kTarget, EchoReplyMatch::NotOurs},
        {"reply with a code", nonZeroCode, false, kTarget, EchoReplyMatch::NotOurs},
        {"short data", Reply(31), false, kTarget, EchoReplyMatch::WrongData},
        {"long data", Reply(33), false, kTarget, EchoReplyMatch::WrongData},
        {"other data", wrongContent, false, kTarget, EchoReplyMatch::WrongData},
        {"truncated header", truncated, false, kTarget, EchoReplyMatch::NotOurs},
        {"no IP header where one belongs", Reply(32), true, kTarget, EchoReplyMatch::NotOurs},
        {"not IPv4", notIpv4, true, kTarget, EchoReplyMatch::NotOurs},
        {"IP header length below 20", headerTooShort, true, kTarget, EchoReplyMatch::NotOurs},
        {"empty", {}, true, kTarget, EchoReplyMatch::NotOurs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchEchoReply(c.packet, c.withIpHeader, c.source, {kTarget, kIdentity, 32}), c.expected)
            << c.name;
}

// An echo without data is a bare 8-byte header, and one byte more is already wrong data.
TEST(IcmpPacket, ZeroDataBytes)
{
    EXPECT_EQ(MatchEchoReply(Reply(0), false, kTarget, {kTarget, kIdentity, 0}), EchoReplyMatch::Valid);
    EXPECT_EQ(MatchEchoReply(Reply(1), false, kTarget, {kTarget, kIdentity, 0}), EchoReplyMatch::WrongData);
}
