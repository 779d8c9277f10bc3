#pragma once

// Decides whether input counts as recent, with hysteresis: input becomes recent below the threshold
// of the application in front and stays recent until 20 s past the largest threshold seen during the
// stretch, so a short pause in typing does not flip the user between active and idle.
struct IdleInputGate {
    static constexpr double holdSeconds = 20;

    bool isRecent { false };
    double latchedThreshold { 60 };

    // Advances the gate and answers the new isRecent.
    bool update(double secondsSinceInput, double threshold);

    friend bool operator==(const IdleInputGate&, const IdleInputGate&) = default;
};
