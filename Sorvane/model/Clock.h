#pragma once

#include "model/Date.h"

// The only way the program reads wall-clock time, so tests can drive time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
};

class SystemClock final : public Clock {
public:
    Date now() const override;
    static SystemClock& shared();
};
