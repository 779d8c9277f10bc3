#pragma once

#include <QString>

// A short reading of where the user stands in the focus cycle, shown on the dashboard. The first three
// describe a session that is not running, the other eight a running one.
enum class DashboardMoment {
    warmingUp,
    idle,
    inactive,
    backInFlow,
    windingDown,
    inTheFlow,
    hourDeep,
    settledIn,
    carryingWeight,
    stretchedThin,
    inFocus,
};

QString headline(DashboardMoment moment);
