/*
 * Hands out request ids from a pool of 64 random words, refilled from the kernel when used up. If
 * the kernel gives too little, a clock-seeded xorshift generator is mixed into the whole pool.
 */
#include "platform/snmp/request_ids.h"

#include <chrono>
#include <sys/random.h>

namespace snmp_layer {

void RequestIdSource::Refill()
{
    std::size_t filled = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(m_pool.data());
    const std::size_t wanted = sizeof m_pool;
    while (filled < wanted) {
        const ssize_t got = ::getrandom(bytes + filled, wanted - filled, GRND_NONBLOCK);
        if (got <= 0)
            break;
        filled += std::size_t(got);
    }
    if (filled < wanted) {
        // Without kernel randomness (early boot), a mixed clock keeps ids from
        // repeating between runs.
        m_fallback ^= std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        for (std::uint32_t& word : m_pool) {
            m_fallback ^= m_fallback << 13;
            m_fallback ^= m_fallback >> 7;
            m_fallback ^= m_fallback << 17;
            // XOR keeps whatever random bytes did arrive, where an assignment would discard them.
            word ^= std::uint32_t(m_fallback >> 16);
        }
    }
    m_used = 0;
}

std::int32_t RequestIdSource::Next()
{
    for (;;) {
        if (m_used == m_pool.size())
            Refill();
        // Masking the top bit keeps the id positive; a word of 0 or 0x80000000 becomes 0 and is
        // skipped.
        const std::int32_t id = std::int32_t(m_pool[m_used++] & 0x7FFFFFFFu);
        if (id != 0)
            return id;
    }
}

} // namespace snmp_layer
