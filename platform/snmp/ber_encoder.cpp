// Writes SNMPv1/v2c datagrams in definite, minimal BER. Constructed parts get
// a one-byte length first and are widened when they close, which keeps the
// common small message to one pass over one buffer.
#include "platform/snmp/ber_message.h"

namespace snmp_ber {
namespace {

// Each Open pushes the offset of its length byte on m_open, and Close pops the latest one, so
// calls must pair up, innermost first. Widening a length moves only bytes behind that offset,
// which leaves the offsets of the parts still open valid. The output vector belongs to the caller
// and must outlive the writer.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : m_out(out) { m_out.clear(); }

    void Open(std::uint8_t tag)
    {
        m_out.push_back(tag);
        m_open.push_back(m_out.size());
        m_out.push_back(0);
    }

    // Content below 128 bytes fits the reserved byte. Longer content gets 0x80 plus a byte count
    // there, and the length follows, high byte first. For 300 bytes (0x012C) the loop collects 2C
    // 01, the reserved byte becomes 82, and the content shifts by two to make room for 01 2C.
    void Close()
    {
        const std::size_t at = m_open.back();
        m_open.pop_back();
        const std::size_t length = m_out.size() - at - 1;
        if (length < 0x80) {
            m_out[at] = std::uint8_t(length);
            return;
        }
        std::uint8_t bytes[4];
        std::size_t count = 0;
        for (std::size_t rest = length; rest != 0; rest >>= 8)
            bytes[count++] = std::uint8_t(rest & 0xFF);
        m_out[at] = std::uint8_t(0x80 | count);
        m_out.insert(m_out.begin() + std::ptrdiff_t(at + 1), count, 0);
        for (std::size_t i = 0; i < count; ++i)
            m_out[at + 1 + i] = bytes[count - 1 - i];
    }

    void Primitive(std::uint8_t tag, std::span<const std::uint8_t> content)
    {
        Open(tag);
        m_out.insert(m_out.end(), content.begin(), content.end());
        Close();
    }

    // Drops a leading byte while it only repeats the sign bit of the next one: 127 becomes 7F, 128
    // becomes 00 80 and -129 becomes FF 7F. Stopping at index 7 keeps one byte, so 0 is written as
    // 00.
    void Signed(std::uint8_t tag, std::int64_t value)
    {
        std::uint8_t bytes[8];
        std::size_t count = 8;
        for (std::size_t i = 0; i < 8; ++i)
            bytes[7 - i] = std::uint8_t(std::uint64_t(value) >> (8 * i));
        std::size_t first = 0;
        while (first < 7 && ((bytes[first] == 0x00 && !(bytes[first + 1] & 0x80))
                             || (bytes[first] == 0xFF && (bytes[first + 1] & 0x80))))
            ++first;
        Primitive(tag, std::span<const std::uint8_t>(bytes + first, count - first));
    }

    // The ninth byte in front stays zero, so a value with its top bit set keeps a leading 00 and
    // does not read as negative: 0xFFFFFFFF goes out as 00 FF FF FF FF.
    void Unsigned(std::uint8_t tag, std::uint64_t value)
    {
        std::uint8_t bytes[9] = {};
        for (std::size_t i = 0; i < 8; ++i)
            bytes[8 - i] = std::uint8_t(value >> (8 * i));
        std::size_t first = 0;
        while (first < 8 && bytes[first] == 0x00 && !(bytes[first + 1] & 0x80))
            ++first;
        Primitive(tag, std::span<const std::uint8_t>(bytes + first, 9 - first));
    }

    void Oid(std::span<const std::uint32_t> arcs)
    {
        Open(0x06);
        Arc(std::uint64_t(arcs[0]) * 40 + arcs[1]);
        for (std::size_t i = 2; i < arcs.size(); ++i)
            Arc(arcs[i]);
        Close();
    }

    std::size_t Size() const { return m_out.size(); }

private:
    // Base 128, high group first, with the top bit set on each byte but the last. The groups are
    // collected low end first and written backwards: 311 is 2 * 128 + 55, so it becomes 82 37. The
    // do loop gives an arc of 0 its one byte.
    void Arc(std::uint64_t arc)
    {
        std::uint8_t groups[10];
        std::size_t count = 0;
        do {
            groups[count++] = std::uint8_t(arc & 0x7F);
            arc >>= 7;
        } while (arc != 0);
        while (count > 1)
            m_out.push_back(std::uint8_t(groups[--count] | 0x80));
        m_out.push_back(groups[0]);
    }

    std::vector<std::uint8_t>& m_out;
    std::vector<std::size_t> m_open;
};

// Checks come before the writer is touched, so a refused value adds no bytes of its own; the
// binding's name is already in the buffer by then.
bool WriteValue(Writer& writer, const Value& value)
{
    switch (value.syntax) {
    case 0x02:
        writer.Signed(0x02, value.integer);
        return true;
    case 0x03:
    case 0x04:
    case 0x44:
        writer.Primitive(value.syntax, value.octets);
        return true;
    case 0x40:
        if (value.octets.size() != 4)
            return false;
        writer.Primitive(0x40, value.octets);
        return true;
    case 0x45:
        if (value.octets.size() > 21)
            return false;
        writer.Primitive(0x45, value.octets);
        return true;
    case 0x06:
        if (!IsEncodableOid(value.oid))
            return false;
        writer.Oid(value.oid);
        return true;
    // These types share the 64-bit number field with 0x46 but are 32 bits wide, so a larger value
    // is refused instead of being cut short.
    case 0x41:
    case 0x42:
    case 0x43:
    case 0x47:
        if (value.number > 0xFFFFFFFFu)
            return false;
        writer.Unsigned(value.syntax, value.number);
        return true;
    case 0x46:
        writer.Unsigned(0x46, value.number);
        return true;
    case 0x05:
    case 0x80:
    case 0x81:
    case 0x82:
        writer.Primitive(value.syntax, {});
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsEncodableOid(std::span<const std::uint32_t> arcs)
{
    if (arcs.size() < 2 || arcs.size() > kMaxOidArcs || arcs[0] > 2)
        return false;
    // Without this limit two OIDs could share an encoding: 1.40 would give 80, the same as 2.0.
    if (arcs[0] < 2)
        return arcs[1] < 40;
    // Subtracting from the limit avoids the wrap that adding 80 to the arc could cause.
    return arcs[1] <= 0xFFFFFFFFu - 80;
}

// The datagram is usable only when the result is ok. The first check returns before the vector is
// cleared, while later failures leave a partly written message in it.
EncodeResult EncodeMessage(const Message& message, std::vector<std::uint8_t>& datagram)
{
    const Pdu& pdu = message.pdu;
    if (pdu.type < 0xA0 || pdu.type > 0xA7 || pdu.bindings.size() > kMaxBindings)
        return EncodeResult::invalid;
    Writer writer(datagram);
    writer.Open(0x30);
    writer.Signed(0x02, message.version);
    writer.Primitive(0x04, message.community);
    writer.Open(pdu.type);
    if (pdu.type == 0xA4) {
        if (!IsEncodableOid(pdu.trap.enterprise))
            return EncodeResult::invalid;
        writer.Oid(pdu.trap.enterprise);
        writer.Primitive(0x40, pdu.trap.agentAddress);
        writer.Signed(0x02, pdu.trap.genericTrap);
        writer.Signed(0x02, pdu.trap.specificTrap);
        writer.Unsigned(0x43, pdu.trap.timeStamp);
    } else {
        writer.Signed(0x02, pdu.requestId);
        writer.Signed(0x02, pdu.errorStatus);
        writer.Signed(0x02, pdu.errorIndex);
    }
    writer.Open(0x30);
    for (const VarBind& binding : pdu.bindings) {
        if (!IsEncodableOid(binding.name))
            return EncodeResult::invalid;
        writer.Open(0x30);
        writer.Oid(binding.name);
        if (!WriteValue(writer, binding.value))
            return EncodeResult::invalid;
        writer.Close();
        // Stops a long list early. The lengths of the three parts still open may yet widen, so the
        // size is checked again after they close.
        if (writer.Size() > kMaxDatagram)
            return EncodeResult::tooBig;
    }
    writer.Close();
    writer.Close();
    writer.Close();
    return writer.Size() > kMaxDatagram ? EncodeResult::tooBig : EncodeResult::ok;
}

} // namespace snmp_ber
