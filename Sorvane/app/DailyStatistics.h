#pragma once

#include "model/CognitiveLoadSnapshot.h"

#include <QString>

// The dashboard's summary of the day, computed from AppState on each read.
struct DailyStatistics {
    double focusTime { 0 }; // seconds today, the running session included
    double currentSessionDuration { 0 }; // seconds; 0 unless a session has become active
    int breaksTaken { 0 };
    int recoveryScore { 100 };
    CognitiveLoadSnapshot cognitiveLoad;
    QString recommendedAction;
    bool isPassivelyPresent { false };

    bool operator==(const DailyStatistics&) const = default;
};
