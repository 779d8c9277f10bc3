#pragma once

#include "model/AppCategory.h"
#include "model/Date.h"
#include "model/RecoveryTriggerLevel.h"
#include "model/RecoveryType.h"
#include "model/ReflectionOutcome.h"
#include "support/ManualClock.h"
#include "support/StoreFixtures.h"
#include "support/TestEnvironment.h"

#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

class ModelContext;
class StoredFocusSession;
class StoredRecoverySession;

// A store of the user's history in Berlin time, on a clock that stands at a fixed local time, with
// one-line helpers for the rows the history tab reads.
class HistoryFixture {
public:
    // Wall-clock time in Berlin; taken apart so that it is read only once the zone is pinned.
    struct LocalTime {
        int year { 2026 };
        int month { 3 };
        int day { 18 };
        int hour { 16 };
        int minute { 0 };
    };
    // At 16:00 on Wednesday 18 March 2026.
    HistoryFixture();
    explicit HistoryFixture(LocalTime now);

    static Date local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        return ManualClock::localDate(year, month, day, hour, minute, second);
    }

    ModelContext& context();
    TestStore& store() { return m_store; }
    const ManualClock& clock() const { return m_clock; }
    void setNow(Date now) { m_clock.set(now); }
    void save();

    struct Session {
        Date startedAt;
        double duration { 600 };
        QString bundle { QStringLiteral("com.microsoft.VSCode") };
        QString name { QStringLiteral("VS Code") };
        bool open { false };
        qint64 peak { 50 };
        QString category { QStringLiteral("deepWork") };
    };
    std::shared_ptr<StoredFocusSession> addSession(const Session& session);
    std::shared_ptr<StoredFocusSession> addSession(Date startedAt, double duration);

    struct Recovery {
        Date startedAt;
        QString type { QStringLiteral("walk") };
        bool completed { true };
        double completedSeconds { 300 };
        double plannedSeconds { 300 };
        bool ended { true };
    };
    std::shared_ptr<StoredRecoverySession> addRecovery(const Recovery& recovery);

    QUuid addReflection(Date recordedAt, const QString& type, const QString& outcome);
    QUuid addPassed(Date occurredAt, qint64 level = 2);

    // A lived-in week: focus stretches, breaks with reflections and passed prompts over four days.
    void fillTypicalWeek();

private:
    ScopedTimeZone m_zone { "Europe/Berlin" };
    ManualClock m_clock;
    TestStore m_store;
};
