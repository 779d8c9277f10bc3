/*
 * Turns one tick of inputs into active and passive flags: a lock or sleep clears both, and passive
 * presence needs a work application under the stretch cap.
 */
#include "sensing/EngagementEvaluator.h"

EngagementEvaluator::Engagement EngagementEvaluator::evaluate(const Inputs& in) const
{
    if (in.locked || in.sleeping)
        return { false, false };
    if (!in.workStretch)
        return { in.recent, false };
    double cap = in.wasPassive ? passiveWorkStretchCap : workStretchCap;
    bool underCap = *in.workStretch < cap;
    if (in.recent)
        return { true, in.wasPassive && in.isWorkApp && in.shortStretch && underCap };
    bool present = in.isWorkApp && underCap;
    return { present, present };
}
