/*
 * Converts IPv4 addresses between dotted text, four octets and a host-order number, and sorts host
 * text by how it may be used. ParseIPAddress does all the reading; ParseIpv4 wraps it, and
 * ClassifyHostText tries that first, so text it accepts never reaches the C library's numeric
 * check.
 */
#include "platform/ipv4_address.h"

#include <algorithm>

#include <arpa/inet.h>

std::uint32_t Ipv4Address::ToHostOrder() const
{
    // Each octet is widened before shifting, since 128 or more shifted by 24 would not fit a
    // signed int.
    return std::uint32_t(octets[0]) << 24 | std::uint32_t(octets[1]) << 16 |
           std::uint32_t(octets[2]) << 8 | std::uint32_t(octets[3]);
}

Ipv4Address Ipv4Address::FromHostOrder(std::uint32_t value)
{
    return Ipv4Address{{std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
                        std::uint8_t(value)}};
}

CString Ipv4Address::ToString() const
{
    CString text;
    text.Format("%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    return text;
}

bool ParseIPAddress(const CString& text, int* a, int* b, int* c, int* d)
{
    if (text.IsEmpty())
        return false;
    int* const leading[3] = {a, b, c};
    int dots = 0;
    int value = 0;
    bool partHasDigits = false;
    for (const char ch : text.view()) {
        if (ch == '.') {
            if (!partHasDigits)
                return false;
            // The fourth number has no slot in leading. A fourth dot is still counted, so
            // "1.2.3.4.5" fails the dots test at the end.
            if (dots < 3) {
                if (value > 255)
                    return false;
                *leading[dots] = value;
            }
            ++dots;
            value = 0;
            partHasDigits = false;
        } else if (ch >= '0' && ch <= '9') {
            partHasDigits = true;
            // Any value above 255 is refused, so a long run of digits
            // saturates instead of overflowing.
            value = std::min(value * 10 + (ch - '0'), 256);
        } else {
            return false;
        }
    }
    if (dots != 3 || !partHasDigits || value > 255)
        return false;
    *d = value;
    return true;
}

std::optional<Ipv4Address> ParseIpv4(const CString& text)
{
    int parts[4] = {};
    if (!ParseIPAddress(text, &parts[0], &parts[1], &parts[2], &parts[3]))
        return std::nullopt;
    return Ipv4Address{{std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]),
                        std::uint8_t(parts[3])}};
}

HostTextKind ClassifyHostText(const CString& host, Ipv4Address* dotted)
{
    if (const auto address = ParseIpv4(host)) {
        if (dotted)
            *dotted = *address;
        return HostTextKind::Dotted;
    }
    // c_str() would end at a zero byte, so such text is refused before inet_aton could judge only
    // its beginning.
    if (host.IsEmpty() || host.Find('\0') >= 0)
        return HostTextKind::Invalid;
    const bool digitsAndDots = host.view().find_first_not_of("0123456789.") == std::string_view::npos;
    in_addr numeric{};
    if (digitsAndDots || ::inet_aton(host.c_str(), &numeric) != 0)
        return HostTextKind::Invalid;
    return HostTextKind::Name;
}
