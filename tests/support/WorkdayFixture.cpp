#include "support/WorkdayFixture.h"

#include "sensing/ActivityTrace.h"
#include "support/ManualClock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace WorkdayFixture {

QString tracePath()
{
    // Found beside the sources, so the tests and the benchmarks need no copy in the build tree. Not
    // from __FILE__: a compiler cache shared between checkouts makes that path relative.
    return QDir(QStringLiteral(SORVANE_TEST_FIXTURES_DIR)).absoluteFilePath(QStringLiteral("workday.jsonl"));
}

const ActivityTrace& trace()
{
    static const ActivityTrace loaded = [] {
        auto result = ActivityTrace::load(tracePath());
        if (!result) {
            std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(tracePath()), qPrintable(result.error()));
            std::abort();
        }
        return std::move(*result);
    }();
    return loaded;
}

Date at(int hour, int minute, int second)
{
    ScopedTimeZone zone(timeZone);
    return ManualClock::localDate(2026, 3, 10, hour, minute, second);
}

}
