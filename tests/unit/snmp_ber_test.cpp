// The BER codec reads datagrams from anyone on the network: real agent
// traffic must decode to the values it carries, and every damaged or
// oversized form must be refused as a whole, never half-read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/snmp/ber_message.h"
#include "platform/snmp/v1_trap_translation.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using snmp_ber::Message;
using snmp_ber::Value;

// Opens the file in binary mode so no byte is translated on the way in. A file that cannot be
// opened gives an empty vector, which DecodeMessage must refuse, so a wrong name shows up as a
// failed ASSERT_TRUE in the tests that decode a fixture.
Bytes Fixture(const std::string& name)
{
    std::ifstream in(std::string(TARVELLO_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Wraps content in a BER tag and definite length, written apart from the codec so that the tests
// do not check the encoder against itself. Two length bytes are the longest form here, so content
// must stay below 65536 bytes. Calls nest from the inside out: an outer length can be known once
// the inner bytes exist.
Bytes Tlv(std::uint8_t tag, const Bytes& content)
{
    Bytes out{tag};
    const std::size_t n = content.size();
    // The shortest length form is chosen, because the encoder's output is compared with these
    // bytes: 13 becomes 0D, 200 becomes 81 C8, and 300 becomes 82 01 2C.
    if (n < 0x80) {
        out.push_back(std::uint8_t(n));
    } else if (n < 0x100) {
        out.insert(out.end(), {0x81, std::uint8_t(n)});
    } else {
        out.insert(out.end(), {0x82, std::uint8_t(n >> 8), std::uint8_t(n)});
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// Joins finished elements in the given order without adding a header, so the caller wraps the
// result in Tlv to make a SEQUENCE or PDU of it.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The first content byte packs two arcs as 40 * 1 + 3 = 43 = 0x2B; the other arcs are below 128
// and take one byte each.
const Bytes kName = Tlv(0x06, {0x2B, 6, 1, 2, 1, 1, 5, 0});  // 1.3.6.1.2.1.1.5.0
// Serves wherever a plain zero INTEGER is needed: error status, error index, request id or a
// harmless value.
const Bytes kInt0 = Tlv(0x02, {0});

// A v1 RESPONSE around one binding of the given value bytes.
Bytes ResponseWith(const Bytes& name, const Bytes& value, const Bytes& requestId = Tlv(0x02, {1}))
{
    // Name and value arrive as encoded bytes, not as structures, so a test can pass a damaged
    // element while the lengths around it stay correct. An empty value leaves a binding that holds
    // a name alone.
    const Bytes binding = Tlv(0x30, Cat({name, value}));
    // The PDU order is request id, error status, error index, binding list. The inner 0x30 is the
    // list and holds the single binding, itself a 0x30.
    const Bytes pdu = Tlv(0xA2, Cat({requestId, kInt0, kInt0, Tlv(0x30, binding)}));
    // Version number 0 means SNMPv1. The community "pub" and the default request id 1 are repeated
    // in EncodesMinimalForms, so changing them here breaks the comparison there.
    return Tlv(0x30, Cat({Tlv(0x02, {0}), Tlv(0x04, {'p', 'u', 'b'}), pdu}));
}

// Keeps the verdict and drops the message; a fresh Message for each call means nothing from an
// earlier decode can carry over.
bool Decodes(const Bytes& datagram)
{
    Message message;
    return snmp_ber::DecodeMessage(datagram, message);
}

// Names the vector type for a braced list, so EXPECT_EQ can compare it; the call's parentheses
// also keep the commas from splitting the macro arguments.
std::vector<std::uint32_t> Oid(std::initializer_list<std::uint32_t> arcs) { return arcs; }

// Fills the field shared by the unsigned syntaxes and leaves the others at their defaults, so
// comparing a whole Value also notices a decoder that wrote into a field it should not touch.
Value Number(std::uint8_t syntax, std::uint64_t number)
{
    Value value;
    value.syntax = syntax;
    value.number = number;
    return value;
}

} // namespace

TEST(SnmpBer, DecodesEverySyntaxOfARealAgentResponse)
{
    Message message;
    ASSERT_TRUE(snmp_ber::DecodeMessage(Fixture("snmp_response_v1_syntaxes.bin"), message));
    EXPECT_EQ(message.version, snmp_ber::kVersion1);
    // The extra parentheses are needed: braces do not protect commas from the preprocessor, which
    // would otherwise see too many macro arguments.
    EXPECT_EQ(message.community, (Bytes{'p', 'u', 'b', 'l', 'i', 'c'}));
    EXPECT_EQ(message.pdu.type, 0xA2);
    EXPECT_EQ(message.pdu.errorStatus, 0);
    // Stops the test here on a wrong count, since the loop below indexes ten bindings without a
    // further check.
    ASSERT_EQ(message.pdu.bindings.size(), 10u);

    Value integer;
    integer.syntax = 0x02;
    integer.integer = -5;
    Value text;
    text.syntax = 0x04;
    text.octets = Bytes{'L', 'i', 'n', 'u', 'x', ' ', 'r', 'o', 'u', 't', 'e', 'r'};
    Value oid;
    oid.syntax = 0x06;
    oid.oid = Oid({1, 3, 6, 1, 4, 1, 32473, 9});
    Value address;
    address.syntax = 0x40;
    address.octets = Bytes{192, 168, 1, 20};
    Value opaque;
    opaque.syntax = 0x44;
    opaque.octets = Bytes{0x09};
    Value hex;
    hex.syntax = 0x04;
    hex.octets = Bytes{0x00, 0x1A, 0xFF};
    // An OCTET STRING of length zero is a value in its own right and keeps syntax 0x04; it must
    // not turn into a NULL.
    Value empty;
    empty.syntax = 0x04;
    // Listed in the order the bindings have on the wire, since entry i is compared with binding i.
    // The two 4294967295 entries exercise the top of the 32-bit range.
    const Value expected[10] = {integer, Number(0x42, 4294967295u), text, oid,
                                Number(0x41, 4294967295u), Number(0x43, 123456789), address,
                                opaque, hex, empty};
    // The two arcs that differ from name to name, placed before the closing 0: entry 5 is {2, 1},
    // giving 1.3.6.1.4.1.32473.2.1.0.
    const std::uint32_t arcs[10][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5},
                                       {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}};
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(message.pdu.bindings[i].name,
                  Oid({1, 3, 6, 1, 4, 1, 32473, arcs[i][0], arcs[i][1], 0}));
        EXPECT_EQ(message.pdu.bindings[i].value, expected[i]);
    }
}

TEST(SnmpBer, DecodesRealTrapsAndErrors)
{
    Message v1;
    ASSERT_TRUE(snmp_ber::DecodeMessage(Fixture("snmp_trap_v1.bin"), v1));
    EXPECT_EQ(v1.pdu.type, 0xA4);
    EXPECT_EQ(v1.pdu.trap.enterprise, Oid({1, 3, 6, 1, 4, 1, 32473}));
    EXPECT_EQ(v1.pdu.trap.agentAddress, (std::array<std::uint8_t, 4>{127, 0, 0, 1}));
    // Generic trap 6 means enterprise specific, which is why the specific code 17 on the next line
    // carries the meaning of this trap.
    EXPECT_EQ(v1.pdu.trap.genericTrap, 6);
    EXPECT_EQ(v1.pdu.trap.specificTrap, 17);
    EXPECT_EQ(v1.pdu.trap.timeStamp, 1234u);
    ASSERT_EQ(v1.pdu.bindings.size(), 1u);
    EXPECT_EQ(v1.pdu.bindings[0].value.octets, (Bytes{'h', 'e', 'l', 'l', 'o'}));

    Message v2;
    ASSERT_TRUE(snmp_ber::DecodeMessage(Fixture("snmp_trap_v2c.bin"), v2));
    EXPECT_EQ(v2.version, snmp_ber::kVersion2c);
    EXPECT_EQ(v2.pdu.type, 0xA7);
    // An SNMPv2 trap has no enterprise or generic fields; its identity is the value of a binding,
    // which TrapOidOf looks up.
    EXPECT_EQ(snmp_layer::TrapOidOf(v2.pdu), Oid({1, 3, 6, 1, 4, 1, 32473, 0, 5}));

    Message inform;
    ASSERT_TRUE(snmp_ber::DecodeMessage(Fixture("snmp_inform_v2c.bin"), inform));
    EXPECT_EQ(inform.pdu.type, 0xA6);
    EXPECT_EQ(inform.pdu.bindings.back().value.octets, (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));

    Message missing;
    ASSERT_TRUE(snmp_ber::DecodeMessage(Fixture("snmp_response_v1_nosuchname.bin"), missing));
    EXPECT_EQ(missing.pdu.errorStatus, 2);
    // Error indexes count from 1, so index 2 blames bindings[1], the entry checked below for a
    // NULL value (0x05).
    EXPECT_EQ(missing.pdu.errorIndex, 2);
    ASSERT_EQ(missing.pdu.bindings.size(), 2u);
    EXPECT_EQ(missing.pdu.bindings[1].value.syntax, 0x05);

    Message v2missing;
    ASSERT_TRUE(snmp_ber::DecodeMessage(Fixture("snmp_response_v2c_nosuchobject.bin"), v2missing));
    // SNMPv2c reports a missing object inside the binding, with the exception tag 0x80 in place of
    // a value, where SNMPv1 fails the whole response with error status 2.
    EXPECT_EQ(v2missing.pdu.bindings[0].value.syntax, 0x80);
}

// Decoding and encoding again must reproduce the datagram, so a field the decoder drops or a
// length the encoder writes in another form shows up as a difference. This relies on the fixtures
// using the same shortest forms as the encoder.
TEST(SnmpBer, ReencodesRealTrafficByteForByte)
{
    for (const char* name : {"snmp_response_v1_syntaxes.bin", "snmp_get_v1_request.bin",
                             "snmp_response_v1_nosuchname.bin", "snmp_response_v2c_nosuchobject.bin",
                             "snmp_trap_v1.bin", "snmp_trap_v1_coldstart.bin", "snmp_trap_v2c.bin",
                             "snmp_inform_v2c.bin"}) {
        SCOPED_TRACE(name);
        const Bytes original = Fixture(name);
        Message message;
        ASSERT_TRUE(snmp_ber::DecodeMessage(original, message));
        Bytes encoded;
        ASSERT_EQ(snmp_ber::EncodeMessage(message, encoded), snmp_ber::EncodeResult::ok);
        EXPECT_EQ(encoded, original);
    }
}

TEST(SnmpBer, RefusesEveryTruncation)
{
    for (const char* name : {"snmp_response_v1_syntaxes.bin", "snmp_trap_v1.bin", "snmp_trap_v2c.bin"}) {
        const Bytes whole = Fixture(name);
        // Starts at the empty datagram and stops one byte short of the whole, which does decode.
        // In each prefix the outer length promises more bytes than are present.
        for (std::size_t length = 0; length < whole.size(); ++length)
            EXPECT_FALSE(Decodes(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length))))
                << name << " cut at " << length;
    }
}

TEST(SnmpBer, RefusesDamagedParts)
{
    // 0x2B already stands for two arcs, so 127 more one-byte arcs make 129, one above the limit.
    // With 126 the OID has exactly 128 and must still decode, which is checked after the table.
    Bytes arcs129{0x2B};
    arcs129.insert(arcs129.end(), 127, 1);
    Bytes arcs128{0x2B};
    arcs128.insert(arcs128.end(), 126, 1);
    Bytes manyBindings;
    // One binding more than the 2048 allowed. Each takes 14 bytes, 28686 in total, so the datagram
    // stays far below the size limit and the count is what is wrong with it.
    for (int i = 0; i < 2049; ++i) {
        const Bytes binding = Tlv(0x30, Cat({kName, Tlv(0x05, {})}));
        manyBindings.insert(manyBindings.end(), binding.begin(), binding.end());
    }
    // The intact message is the base for the next three cases, each of which changes a single
    // byte. It is 38 bytes long, so its outer length fits in the one byte at index 1.
    const Bytes good = ResponseWith(kName, Tlv(0x02, {7}));
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes indefinite = good;
    // 0x80 as a length byte announces content of unstated length, a BER form that SNMP does not
    // use.
    indefinite[1] = 0x80;
    Bytes tooLong = good;
    // The outer length goes from 36 to 37 while the datagram still holds 36 content bytes.
    tooLong[1] = std::uint8_t(tooLong[1] + 1);
    // 0x85 announces five length bytes. Their value, 10, matches the content that follows, so the
    // length is too wide without being wrong.
    const Bytes fiveLengthBytes = Cat({Bytes{0x30, 0x85, 0, 0, 0, 0, 10}, Bytes(10, 0)});
    // The length 0x00FFE0 is 65504 and truthful; with the 5 header bytes the datagram has 65509
    // bytes, two above the UDP payload limit over IPv4.
    const Bytes oversized = Cat({Bytes{0x30, 0x83, 0x00, 0xFF, 0xE0}, Bytes(65504, 0)});
    const Bytes version3 = Tlv(0x30, Cat({Tlv(0x02, {3}), Tlv(0x04, {}),
                                          Tlv(0xA2, Cat({kInt0, kInt0, kInt0, Tlv(0x30, {})}))}));
    // Version number 1 is SNMPv2c, an accepted version, so the PDU tag 0xA8 is left as the reason
    // to refuse.
    const Bytes reportPdu = Tlv(0x30, Cat({Tlv(0x02, {1}), Tlv(0x04, {}),
                                           Tlv(0xA8, Cat({kInt0, kInt0, kInt0, Tlv(0x30, {})}))}));
    const Bytes bindingList = Tlv(0x30, manyBindings);
    const Bytes tooManyBindings = Tlv(0x30, Cat({Tlv(0x02, {0}), Tlv(0x04, {}),
                                                 Tlv(0xA2, Cat({kInt0, kInt0, kInt0, bindingList}))}));
    // Most entries put one bad element into an otherwise sound message. Some sit just past a
    // limit: the INTEGER 00 80 00 00 00 is 2147483648, one above the signed 32-bit maximum, and
    // the arc 90 80 80 80 00 is 0x10 shifted left by 28 bits, or 4294967296, one above the
    // unsigned maximum. The arc 80 01 is merely 1 with a padding group in front, and 86 has its
    // continuation bit set with nothing after it.
    const struct {
        const char* what;
        Bytes datagram;
    } cases[] = {
        {"empty", {}},
        {"trailing byte after the message", trailing},
        {"indefinite length", indefinite},
        {"length past the end", tooLong},
        {"five length bytes", fiveLengthBytes},
        {"datagram over 65507 bytes", oversized},
        {"high tag number form", ResponseWith(kName, Bytes{0x1F, 0x01, 0x00})},
        {"unknown value tag", ResponseWith(kName, Tlv(0x09, {1}))},
        {"unknown exception tag", ResponseWith(kName, Tlv(0x83, {}))},
        {"version 3", version3},
        {"unknown PDU type", reportPdu},
        {"request id of 5 bytes", ResponseWith(kName, kInt0, Tlv(0x02, {1, 2, 3, 4, 5}))},
        {"empty integer", ResponseWith(kName, Tlv(0x02, {}))},
        {"integer of 5 bytes", ResponseWith(kName, Tlv(0x02, {0, 0x80, 0, 0, 0}))},
        {"Counter32 of 6 bytes", ResponseWith(kName, Tlv(0x41, {0, 0, 0, 0, 0, 1}))},
        {"Counter32 of 5 bytes without leading zero", ResponseWith(kName, Tlv(0x41, {1, 0, 0, 0, 0}))},
        {"Counter64 of 10 bytes", ResponseWith(kName, Tlv(0x46, Bytes(10, 1)))},
        {"NULL with content", ResponseWith(kName, Tlv(0x05, {0}))},
        {"noSuchObject with content", ResponseWith(kName, Tlv(0x80, {0}))},
        {"IpAddress of 5 bytes", ResponseWith(kName, Tlv(0x40, {1, 2, 3, 4, 5}))},
        {"IpAddress of 3 bytes", ResponseWith(kName, Tlv(0x40, {1, 2, 3}))},
        {"NSAP of 22 bytes", ResponseWith(kName, Tlv(0x45, Bytes(22, 1)))},
        {"empty OID", ResponseWith(Tlv(0x06, {}), kInt0)},
        {"OID of 129 arcs", ResponseWith(Tlv(0x06, arcs129), kInt0)},
        {"OID arc above 32 bits", ResponseWith(Tlv(0x06, {0x2B, 0x90, 0x80, 0x80, 0x80, 0x00}), kInt0)},
        {"OID arc with a leading zero group", ResponseWith(Tlv(0x06, {0x2B, 0x80, 0x01}), kInt0)},
        {"OID ending inside an arc", ResponseWith(Tlv(0x06, {0x2B, 0x86}), kInt0)},
        {"name that is no OID", ResponseWith(Tlv(0x04, {0x2B, 6}), kInt0)},
        {"binding without value", ResponseWith(kName, {})},
        {"binding with two values", ResponseWith(kName, Cat({kInt0, kInt0}))},
        {"more than 2048 bindings", tooManyBindings},
    };
    // Without these two accepted messages a decoder that refused everything would pass the test.
    EXPECT_TRUE(Decodes(good));
    EXPECT_TRUE(Decodes(ResponseWith(Tlv(0x06, arcs128), kInt0)));
    for (const auto& c : cases)
        EXPECT_FALSE(Decodes(c.datagram)) << c.what;
}

TEST(SnmpBer, ReadsUnsignedValuesAsAgentsSendThem)
{
    // A leading 0x00 gives the top bit; a short form with the top bit set is
    // what some agents send for large counters, and reads sign-extended.
    const struct {
        Bytes value;
        // Held in 64 bits to tell the widths apart. The lone byte 0xFF in a 32-bit syntax extends
        // to 4294967295 and no further, and 0x80 extends to 0xFFFFFF80, or 4294967168, while
        // Counter64 (0x46) must go past 32 bits.
        std::uint64_t number;
    } cases[] = {
        {Tlv(0x41, {0x00, 0xFF, 0xFF, 0xFF, 0xFF}), 4294967295u},
        {Tlv(0x41, {0xFF}), 4294967295u},
        {Tlv(0x42, {0x80}), 4294967168u},
        {Tlv(0x43, {0x00}), 0},
        {Tlv(0x47, {0x01, 0x00}), 256},
        {Tlv(0x46, {0x01, 0x00, 0x00, 0x00, 0x00}), 4294967296u},
        {Tlv(0x46, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 18446744073709551615u},
    };
    for (const auto& c : cases) {
        Message message;
        ASSERT_TRUE(snmp_ber::DecodeMessage(ResponseWith(kName, c.value), message));
        EXPECT_EQ(message.pdu.bindings[0].value.number, c.number);
    }
}

TEST(SnmpBer, EncodesMinimalForms)
{
    const struct {
        Value value;
        // Integers take the fewest bytes that keep the sign: 128 needs 00 80, because 80 alone
        // reads as -128, and -129 needs FF 7F. The first two arcs share one number that may exceed
        // a byte: 2.999 gives 2 * 40 + 999 = 1079 = 8 * 128 + 55, written 88 37.
        Bytes bytes;
    } cases[] = {
        {[] { Value v; v.syntax = 0x02; v.integer = 0; return v; }(), Tlv(0x02, {0x00})},
        {[] { Value v; v.syntax = 0x02; v.integer = -1; return v; }(), Tlv(0x02, {0xFF})},
        {[] { Value v; v.syntax = 0x02; v.integer = 128; return v; }(), Tlv(0x02, {0x00, 0x80})},
        {[] { Value v; v.syntax = 0x02; v.integer = -129; return v; }(), Tlv(0x02, {0xFF, 0x7F})},
        {[] { Value v; v.syntax = 0x02; v.integer = INT32_MIN; return v; }(), Tlv(0x02, {0x80, 0, 0, 0})},
        {Number(0x41, 4294967295u), Tlv(0x41, {0x00, 0xFF, 0xFF, 0xFF, 0xFF})},
        {Number(0x43, 127), Tlv(0x43, {0x7F})},
        {Number(0x46, 18446744073709551615u), Tlv(0x46, Cat({Bytes{0}, Bytes(8, 0xFF)}))},
        {[] { Value v; v.syntax = 0x06; v.oid = {2, 999, 3}; return v; }(), Tlv(0x06, {0x88, 0x37, 0x03})},
        {[] { Value v; v.syntax = 0x06; v.oid = {1, 3, 4294967295u}; return v; }(),
         Tlv(0x06, {0x2B, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F})},
        {[] { Value v; v.syntax = 0x04; v.octets = Bytes(200, 'x'); return v; }(), Tlv(0x04, Bytes(200, 'x'))},
        {[] { Value v; v.syntax = 0x81; return v; }(), Tlv(0x81, {})},
    };
    for (const auto& c : cases) {
        Message message;
        // Type, request id, community and name repeat what ResponseWith writes. Version, error
        // status and error index stay at their defaults, which must encode as 0 for the bytes to
        // match.
        message.pdu.type = 0xA2;
        message.pdu.requestId = 1;
        message.community = {'p', 'u', 'b'};
        message.pdu.bindings.push_back({{1, 3, 6, 1, 2, 1, 1, 5, 0}, c.value});
        Bytes encoded;
        ASSERT_EQ(snmp_ber::EncodeMessage(message, encoded), snmp_ber::EncodeResult::ok);
        // Comparing the whole datagram also checks the enclosing lengths, which change with the
        // size of the value.
        EXPECT_EQ(encoded, ResponseWith(kName, c.bytes));
    }
}

TEST(SnmpBer, RefusesWhatCannotGoOnTheWire)
{
    // Sets nothing but the binding. The accepted {2, 40} case below shows that the remaining
    // defaults can be encoded, so a refusal comes from the name or value passed in.
    auto encode = [](std::vector<std::uint32_t> name, Value value) {
        Message message;
        message.pdu.bindings.push_back({std::move(name), std::move(value)});
        Bytes out;
        return snmp_ber::EncodeMessage(message, out);
    };
    const std::vector<std::uint32_t> name{1, 3, 6, 1};
    Value shortAddress;
    shortAddress.syntax = 0x40;
    shortAddress.octets = {10, 0, 1};
    Value unknown;
    unknown.syntax = 0x09;
    Value huge;
    huge.syntax = 0x04;
    // Below 65507 on its own, but the 4-byte value header and the 5-byte name already bring it to
    // 65509, before the other headers are added.
    huge.octets = Bytes(65500, 'x');
    EXPECT_EQ(encode({1}, Value{}), snmp_ber::EncodeResult::invalid);
    EXPECT_EQ(encode({3, 1}, Value{}), snmp_ber::EncodeResult::invalid);
    // The first two arcs are packed as 40 * first + second, so 1.40 would give 80, the same number
    // as 2.0. Under 2 there is no such clash, and 2.40 is accepted.
    EXPECT_EQ(encode({1, 40}, Value{}), snmp_ber::EncodeResult::invalid);
    EXPECT_EQ(encode({2, 40}, Value{}), snmp_ber::EncodeResult::ok);
    EXPECT_EQ(encode(name, shortAddress), snmp_ber::EncodeResult::invalid);
    EXPECT_EQ(encode(name, unknown), snmp_ber::EncodeResult::invalid);
    EXPECT_EQ(encode(name, huge), snmp_ber::EncodeResult::tooBig);
}

TEST(SnmpBer, TranslatesV1TrapsIntoTheV2Form)
{
    Message specific;
    ASSERT_TRUE(snmp_ber::DecodeMessage(Fixture("snmp_trap_v1.bin"), specific));
    // Rewrites the PDU in place, so the checks below read the same message that was decoded.
    ASSERT_TRUE(snmp_layer::TranslateV1Trap(specific.pdu));
    const auto& bindings = specific.pdu.bindings;
    EXPECT_EQ(specific.pdu.type, 0xA7);
    EXPECT_EQ(specific.pdu.requestId, 0);
    // One original binding becomes four: uptime first, then the trap OID, then the original, then
    // the enterprise. SNMPv2 requires the first two in that order.
    ASSERT_EQ(bindings.size(), 4u);
    EXPECT_EQ(bindings[0].name, Oid({1, 3, 6, 1, 2, 1, 1, 3, 0}));
    EXPECT_EQ(bindings[0].value, Number(0x43, 1234));
    // An enterprise-specific trap is named by its enterprise, a 0 and the specific code, here 17.
    EXPECT_EQ(snmp_layer::TrapOidOf(specific.pdu), Oid({1, 3, 6, 1, 4, 1, 32473, 0, 17}));
    EXPECT_EQ(bindings[2].value.octets, (Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(bindings[3].name, Oid({1, 3, 6, 1, 6, 3, 1, 1, 4, 3, 0}));
    EXPECT_EQ(bindings[3].value.oid, Oid({1, 3, 6, 1, 4, 1, 32473}));

    Message coldStart;
    ASSERT_TRUE(snmp_ber::DecodeMessage(Fixture("snmp_trap_v1_coldstart.bin"), coldStart));
    ASSERT_TRUE(snmp_layer::TranslateV1Trap(coldStart.pdu));
    // Generic traps get fixed OIDs whose last arc is the generic code plus one: coldStart is 0 and
    // ends in 1.
    EXPECT_EQ(snmp_layer::TrapOidOf(coldStart.pdu), Oid({1, 3, 6, 1, 6, 3, 1, 1, 5, 1}));

    Message unknown;
    // Decoded afresh because the translation above has already changed the other message.
    ASSERT_TRUE(snmp_ber::DecodeMessage(Fixture("snmp_trap_v1_coldstart.bin"), unknown));
    // SNMPv1 defines the generic codes 0 to 6, so 7 has no OID to map to and the translation must
    // report failure.
    unknown.pdu.trap.genericTrap = 7;
    EXPECT_FALSE(snmp_layer::TranslateV1Trap(unknown.pdu));
}
