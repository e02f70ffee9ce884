// The one source of "now", so that tests can run timers against a fake clock.
#pragma once

#include "platform/ctime.h"

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual CTime Now() const = 0;
};

class SystemClock final : public Clock {
public:
    CTime Now() const override;
};

} // namespace platform
