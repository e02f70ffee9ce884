// Request ids the layer picks: unpredictable, positive 31-bit, never 0, so
// that a stray or forged datagram cannot guess one that is in flight.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace snmp_layer {

class RequestIdSource {
public:
    // Not thread-safe: the layer calls it under its lock.
    std::int32_t Next();

private:
    void Refill();

    std::array<std::uint32_t, 64> m_pool{};
    std::size_t m_used = 64;
    std::uint64_t m_fallback = 0x9E3779B97F4A7C15u;
};

} // namespace snmp_layer
