#include "sensing/IdleInputGate.h"

#include <algorithm>

bool IdleInputGate::update(double secondsSinceInput, double threshold)
{
    if (isRecent) {
        if (secondsSinceInput < latchedThreshold + holdSeconds)
            latchedThreshold = std::max(latchedThreshold, threshold);
        else
            isRecent = false;
    } else if (secondsSinceInput < threshold) {
        // The rising edge uses the present threshold, never a latch left from an earlier stretch.
        isRecent = true;
        latchedThreshold = threshold;
    }
    return isRecent;
}
