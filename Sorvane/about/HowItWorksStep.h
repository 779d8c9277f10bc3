#pragma once

#include <QList>
#include <QString>

// One step of the four-step explanation of how the application works.
struct HowItWorksStep {
    QString symbol;
    QString title;
    QString detail;

    // Watch, Measure, Notice, Suggest: the one list the About page and the tour both show.
    static const QList<HowItWorksStep>& all();

    bool operator==(const HowItWorksStep&) const = default;
};
