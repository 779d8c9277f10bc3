/*
 * Lists the fixed steps of how the app works, in display order, each with a symbol name, a title
 * and a one-line description.
 */
#include "about/HowItWorksStep.h"

const QList<HowItWorksStep>& HowItWorksStep::all()
{
    // A function-local static, built on the first call and returned by reference afterwards.
    static const QList<HowItWorksStep> steps {
        { QStringLiteral("eye"), QStringLiteral("Watch"),
            QStringLiteral("Which app is focused, how often you switch.") },
        { QStringLiteral("waveform"), QStringLiteral("Measure"),
            QStringLiteral("Typing & mouse intensity, time of day.") },
        { QStringLiteral("thermometer.medium"), QStringLiteral("Notice"),
            QStringLiteral("Cognitive load score, 0 to 100.") },
        { QStringLiteral("leaf"), QStringLiteral("Suggest"),
            QStringLiteral("A short recovery \u2014 only when it's worth it.") },
    };
    return steps;
}
