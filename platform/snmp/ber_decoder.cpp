// Reads SNMPv1/v2c datagrams. The message has a fixed shape (message, PDU,
// binding list, binding, primitive value), so the reader walks it without
// recursion; every length is checked against what remains before it is used.
#include "platform/snmp/ber_message.h"

namespace snmp_ber {
namespace {

constexpr std::uint8_t kSequence = 0x30;
constexpr std::uint8_t kInteger = 0x02;
constexpr std::uint8_t kOctetString = 0x04;
constexpr std::uint8_t kNull = 0x05;
constexpr std::uint8_t kObjectId = 0x06;
constexpr std::uint8_t kIpAddress = 0x40;
constexpr std::uint8_t kTimeTicks = 0x43;
constexpr std::uint8_t kNsap = 0x45;
constexpr std::uint8_t kCounter64 = 0x46;
constexpr std::size_t kMaxNsapBytes = 21;

// A cursor over bytes it does not own: each Next cuts one element off the front and hands out a
// view of its content. Nested elements are read by putting a new Reader on that view, so the
// datagram must outlive all of them.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_bytes.empty(); }

    // One tag-length-value: a single-byte tag, a definite length of at most
    // four length bytes that fits in what remains.
    bool Next(std::uint8_t& tag, std::span<const std::uint8_t>& content)
    {
        if (m_bytes.size() < 2)
            return false;
        tag = m_bytes[0];
        // Low five bits all set announce a tag number that continues in further bytes, which the
        // single-byte tag cannot hold.
        if ((tag & 0x1F) == 0x1F)
            return false;
        std::size_t length = m_bytes[1];
        std::size_t header = 2;
        if (length & 0x80) {
            const std::size_t count = length & 0x7F;
            // A count of zero is the indefinite form. For 82 01 00 the count is 2, the length
            // becomes 256 and the header 4 bytes.
            if (count == 0 || count > 4 || m_bytes.size() < 2 + count)
                return false;
            length = 0;
            for (std::size_t i = 0; i < count; ++i)
                length = (length << 8) | m_bytes[2 + i];
            header += count;
        }
        // Compared by subtraction because header + length could wrap where size_t is 32 bits; the
        // checks above ensure that header is no larger than what remains.
        if (length > m_bytes.size() - header)
            return false;
        content = m_bytes.subspan(header, length);
        m_bytes = m_bytes.subspan(header + length);
        return true;
    }

    // A well-formed element with another tag is consumed too, so a caller cannot try a second tag
    // after a failure.
    bool Expect(std::uint8_t wanted, std::span<const std::uint8_t>& content)
    {
        std::uint8_t tag = 0;
        return Next(tag, content) && tag == wanted;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

bool ReadSigned(std::span<const std::uint8_t> content, std::int32_t& value)
{
    if (content.empty() || content.size() > 4)
        return false;
    // Starting from all ones extends the sign of short forms: FE gives -2, while 00 80 gives 128.
    // Four content bytes push the starting bits out completely.
    std::uint32_t bits = (content[0] & 0x80) ? 0xFFFFFFFFu : 0u;
    for (std::uint8_t byte : content)
        bits = (bits << 8) | byte;
    value = std::int32_t(bits);
    return true;
}

// Unsigned types carry a leading zero byte when their top bit is set; a
// shorter form with the top bit set is read as the agent meant it, sign
// extended and cut to the type's width.
bool ReadUnsigned(std::span<const std::uint8_t> content, unsigned bits, std::uint64_t& value)
{
    // One byte more than the type's width, to leave room for the leading zero: 5 bytes for 32
    // bits, 9 for 64.
    const std::size_t maxBytes = bits / 8 + 1;
    if (content.empty() || content.size() > maxBytes)
        return false;
    // At full length the first byte may only be padding; otherwise the value would exceed the
    // type.
    if (content.size() == maxBytes && content[0] != 0)
        return false;
    // With 32 bits, a lone FF becomes 4294967295, the same as 00 FF FF FF FF.
    std::uint64_t result = (content[0] & 0x80) ? ~std::uint64_t(0) : 0;
    for (std::uint8_t byte : content)
        result = (result << 8) | byte;
    value = bits == 64 ? result : (result & 0xFFFFFFFFu);
    return true;
}

// Collects seven bits per byte until a byte without the top bit ends the sub-identifier. On
// failure arcs may hold the part read so far.
bool ReadOid(std::span<const std::uint8_t> content, std::vector<std::uint32_t>& arcs)
{
    arcs.clear();
    if (content.empty())
        return false;
    std::uint64_t arc = 0;
    bool first = true;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const std::uint8_t byte = content[i];
        if (arc == 0 && byte == 0x80)
            return false;  // a sub-identifier with a leading zero group
        arc = (arc << 7) | (byte & 0x7F);
        // Checked after every byte, so arc is below 2^32 before each shift and the 64-bit sum
        // cannot overflow.
        if (arc > 0xFFFFFFFFu)
            return false;
        if (byte & 0x80)
            continue;
        if (first) {
            // The first sub-identifier packs two arcs as 40 * top + second. 2B is 43, giving 1.3;
            // 88 37 is 1079, giving 2.999, since only top 2 allows a second arc above 39.
            const std::uint32_t top = arc < 40 ? 0 : arc < 80 ? 1 : 2;
            arcs.push_back(top);
            arcs.push_back(std::uint32_t(arc - 40 * top));
            first = false;
        } else {
            arcs.push_back(std::uint32_t(arc));
        }
        if (arcs.size() > kMaxOidArcs)
            return false;
        arc = 0;
    }
    // A top bit on the last byte means the final sub-identifier was cut off.
    return (content.back() & 0x80) == 0;
}

// The tag decides which one member of value is filled: integer, octets, oid or number. Callers
// must look at syntax before reading any of them. The accepted tags are the same set as in
// IsKnownSyntax, so change both together.
bool ReadValue(std::uint8_t tag, std::span<const std::uint8_t> content, Value& value)
{
    value.syntax = tag;
    switch (tag) {
    case 0x02:
        return ReadSigned(content, value.integer);
    case 0x03:
    case 0x04:
    case 0x44:
        value.octets.assign(content.begin(), content.end());
        return true;
    case kIpAddress:
        if (content.size() != 4)
            return false;
        value.octets.assign(content.begin(), content.end());
        return true;
    case kNsap:
        if (content.size() > kMaxNsapBytes)
            return false;
        value.octets.assign(content.begin(), content.end());
        return true;
    case kObjectId:
        return ReadOid(content, value.oid);
    case 0x41:
    case 0x42:
    case 0x43:
    case 0x47:
        return ReadUnsigned(content, 32, value.number);
    case kCounter64:
        return ReadUnsigned(content, 64, value.number);
    // These tags carry their whole meaning themselves, so any content is an error.
    case kNull:
    case 0x80:
    case 0x81:
    case 0x82:
        return content.empty();
    default:
        return false;
    }
}

// Appends to bindings and stops at the first bad one, leaving the earlier ones and a partly filled
// last entry. An empty list succeeds.
bool ReadBindings(std::span<const std::uint8_t> content, std::vector<VarBind>& bindings)
{
    Reader list(content);
    while (!list.AtEnd()) {
        // Tested before adding, so a list of exactly kMaxBindings passes and one more element
        // fails.
        if (bindings.size() == kMaxBindings)
            return false;
        std::span<const std::uint8_t> bindingBytes;
        if (!list.Expect(kSequence, bindingBytes))
            return false;
        Reader binding(bindingBytes);
        // The reference stays valid only until the next emplace_back, which may move the vector's
        // elements.
        VarBind& vb = bindings.emplace_back();
        std::span<const std::uint8_t> nameBytes;
        std::span<const std::uint8_t> valueBytes;
        std::uint8_t tag = 0;
        if (!binding.Expect(kObjectId, nameBytes) || !ReadOid(nameBytes, vb.name))
            return false;
        if (!binding.Next(tag, valueBytes) || !ReadValue(tag, valueBytes, vb.value))
            return false;
        if (!binding.AtEnd())
            return false;
    }
    return true;
}

bool ReadInteger(Reader& reader, std::int32_t& value)
{
    std::span<const std::uint8_t> content;
    return reader.Expect(kInteger, content) && ReadSigned(content, value);
}

// Reads the trap's own fields in their fixed order and leaves the reader at the binding list,
// where DecodeMessage carries on for both layouts.
bool ReadV1Trap(Reader& reader, Pdu& pdu)
{
    std::span<const std::uint8_t> content;
    if (!reader.Expect(kObjectId, content) || !ReadOid(content, pdu.trap.enterprise))
        return false;
    if (!reader.Expect(kIpAddress, content) || content.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        pdu.trap.agentAddress[i] = content[i];
    if (!ReadInteger(reader, pdu.trap.genericTrap) || !ReadInteger(reader, pdu.trap.specificTrap))
        return false;
    std::uint64_t stamp = 0;
    if (!reader.Expect(kTimeTicks, content) || !ReadUnsigned(content, 32, stamp))
        return false;
    pdu.trap.timeStamp = std::uint32_t(stamp);
    return true;
}

} // namespace

bool IsKnownSyntax(std::uint8_t syntax)
{
    switch (syntax) {
    case 0x02: case 0x03: case 0x04: case 0x05: case 0x06:
    case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:
    case 0x80: case 0x81: case 0x82:
        return true;
    default:
        return false;
    }
}

// Unwraps the message from the outside in, and each level must be used up exactly. After false,
// message may be partly filled and must not be used.
bool DecodeMessage(std::span<const std::uint8_t> datagram, Message& message)
{
    // Clears what an earlier datagram left, since ReadBindings only appends and a caller may reuse
    // the object.
    message = Message{};
    if (datagram.size() > kMaxDatagram)
        return false;
    Reader top(datagram);
    std::span<const std::uint8_t> messageBytes;
    if (!top.Expect(kSequence, messageBytes) || !top.AtEnd())
        return false;
    Reader body(messageBytes);
    if (!ReadInteger(body, message.version))
        return false;
    if (message.version != kVersion1 && message.version != kVersion2c)
        return false;
    std::span<const std::uint8_t> community;
    if (!body.Expect(kOctetString, community))
        return false;
    message.community.assign(community.begin(), community.end());
    std::span<const std::uint8_t> pduBytes;
    std::uint8_t type = 0;
    if (!body.Next(type, pduBytes) || !body.AtEnd())
        return false;
    if (type < 0xA0 || type > 0xA7)
        return false;
    Pdu& pdu = message.pdu;
    pdu.type = type;
    Reader fields(pduBytes);
    // Tag A4 has the trap layout; the other accepted types begin with three integers. Both end in
    // one binding list.
    if (type == 0xA4) {
        if (!ReadV1Trap(fields, pdu))
            return false;
    } else if (!ReadInteger(fields, pdu.requestId) || !ReadInteger(fields, pdu.errorStatus)
               || !ReadInteger(fields, pdu.errorIndex)) {
        return false;
    }
    std::span<const std::uint8_t> list;
    if (!fields.Expect(kSequence, list) || !fields.AtEnd())
        return false;
    return ReadBindings(list, pdu.bindings);
}

} // namespace snmp_ber
