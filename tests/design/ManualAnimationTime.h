#pragma once

#include "design/Animation.h"

// Animation time that moves only when told, for tests and the gallery.
class ManualAnimationTime final : public AnimationTimeSource {
public:
    explicit ManualAnimationTime(double steadySeconds = 1000.0, Date date = Date::fromReference(0))
        : m_steady(steadySeconds)
        , m_date(date)
    {
    }

    double steadySeconds() const override { return m_steady; }
    Date date() const override { return m_date; }

    void advance(double seconds)
    {
        m_steady += seconds;
        m_date += seconds;
    }
    void setDate(Date date) { m_date = date; }

private:
    double m_steady;
    Date m_date;
};
