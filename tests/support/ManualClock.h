#pragma once

#include "model/Clock.h"

#include <QString>

// A clock that moves only when the test says so.
class ManualClock final : public Clock {
public:
    explicit ManualClock(Date start = Date::fromReference(0))
        : m_now(start)
    {
    }

    Date now() const override { return m_now; }
    void set(Date date) { m_now = date; }
    void advance(double seconds) { m_now += seconds; }

    // Local wall-clock time, e.g. at(2026, 3, 9, 10, 0) in the pinned test time zone.
    static Date localDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

private:
    Date m_now;
};
