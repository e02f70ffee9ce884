/*
 * Takes the system time in whole seconds, held in 32 bits.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

CTime SystemClock::Now() const
{
    return CTime(static_cast<std::int32_t>(std::time(nullptr)));
}

} // namespace platform
