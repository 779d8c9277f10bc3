#pragma once

#include <optional>

// Decides from input recency, the application in front and the work stretch whether the user is
// actively working, passively present (reading or watching in a work application without touching
// the keyboard or mouse), or neither.
struct EngagementEvaluator {
    // Passive presence lapses after this much uninterrupted work stretch, or the extended cap once it holds.
    static constexpr double workStretchCap = 7200;
    static constexpr double passiveWorkStretchCap = 7500;

    struct Inputs {
        bool locked { false };
        bool sleeping { false };
        bool recent { false };
        bool isWorkApp { false };
        std::optional<double> workStretch {}; // seconds since the work stretch began; absent without one
        bool wasPassive { false };
        // No current stretch of recent input, or one that began less than 45 s ago.
        bool shortStretch { true };
    };

    struct Engagement {
        bool isUserActive { false };
        bool isPassivelyPresent { false };
        friend bool operator==(const Engagement&, const Engagement&) = default;
    };

    Engagement evaluate(const Inputs& inputs) const;
};
