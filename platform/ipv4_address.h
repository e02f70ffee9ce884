// Dotted IPv4 text as every part of the program reads it: four decimal
// numbers, leading zeros allowed. This reading is the only one used, so
// "010.0.0.1" is 10.0.0.1 everywhere (the C library would read it as octal),
// and other numeric text never reaches a name lookup.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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

enum class HostTextKind {
    Dotted,  // ParseIPAddress accepts it
    Name,    // goes to the name lookup
    // Empty, holding a zero byte, all digits and dots without being dotted,
    // or another numeric form the C library would read its own way ("1.2",
    // "0x7f.1"): looked up by neither.
    Invalid,
};

// dotted receives the address when the text is Dotted.
HostTextKind ClassifyHostText(const CString& host, Ipv4Address* dotted = nullptr);
