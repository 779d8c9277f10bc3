/*
 * Builds an opened store with a fixed clock for history tests, then fills it with rows. The add
 * methods insert into the context without saving; save() commits and ends the process if that
 * fails. Each row is built with fixed enum values, then its raw field is set to the given string
 * or level, so tests can store any raw value. fillTypicalWeek lays out rows on days counted back
 * from the clock's date and saves them once.
 */
#include "history/HistoryFixture.h"

#include "persistence/ModelContext.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"

#include <cstdlib>

// Delegates with a default LocalTime.
HistoryFixture::HistoryFixture()
    : HistoryFixture(LocalTime {})
{
}

HistoryFixture::HistoryFixture(LocalTime now)
    : m_clock(local(now.year, now.month, now.day, now.hour, now.minute))
{
    // The store opens at construction, so context() works right away.
    m_store.open();
}

ModelContext& HistoryFixture::context()
{
    return m_store.context();
}

void HistoryFixture::save()
{
    // Aborting rather than returning ends the run at once instead of letting a test go on with
    // unsaved rows.
    if (!context().save())
        std::abort();
}

std::shared_ptr<StoredFocusSession> HistoryFixture::addSession(const Session& session)
{
    // An open session gets no end; any other ends at startedAt plus duration. The deepWork
    // category is then replaced by the raw category string.
    auto row = std::make_shared<StoredFocusSession>(QUuid::createUuid(), session.startedAt,
        session.open ? std::nullopt : std::optional(session.startedAt + session.duration), session.bundle, session.name,
        session.duration, session.peak, AppCategory::deepWork);
    row->categoryRawValue = session.category;
    context().insert(row);
    return row;
}

std::shared_ptr<StoredFocusSession> HistoryFixture::addSession(Date startedAt, double duration)
{
    return addSession(Session { startedAt, duration });
}

std::shared_ptr<StoredRecoverySession> HistoryFixture::addRecovery(const Recovery& recovery)
{
    // Only an ended recovery gets an end time, at startedAt plus completedSeconds. The walk type
    // is then replaced by the raw type string.
    auto row = std::make_shared<StoredRecoverySession>(QUuid::createUuid(), recovery.startedAt,
        recovery.ended ? std::optional(recovery.startedAt + recovery.completedSeconds) : std::nullopt,
        RecoveryType::walk, recovery.plannedSeconds, recovery.completedSeconds, recovery.completed);
    row->typeRawValue = recovery.type;
    context().insert(row);
    return row;
}

QUuid HistoryFixture::addReflection(Date recordedAt, const QString& type, const QString& outcome)
{
    auto row = std::make_shared<StoredReflection>(
        QUuid::createUuid(), recordedAt, RecoveryType::walk, ReflectionOutcome::same);
    row->recoveryTypeRawValue = type;
    row->outcomeRawValue = outcome;
    context().insert(row);
    return row->id;
}

QUuid HistoryFixture::addPassed(Date occurredAt, qint64 level)
{
    // The light level is replaced by the raw level, so levels the enum may lack can be stored.
    auto row = std::make_shared<StoredPassedPrompt>(QUuid::createUuid(), occurredAt, RecoveryTriggerLevel::light);
    row->levelRawValue = level;
    context().insert(row);
    return row->id;
}

void HistoryFixture::fillTypicalWeek()
{
    // Days are counted from the clock's date, not the real one, so the rows keep the same place
    // relative to the fixture's now.
    const QDate today = m_clock.now().toQDateTime().date();
    // Local time on the day daysBack before today: at(1, 14, 0) is 14:00 yesterday.
    auto at = [&](int daysBack, int hour, int minute) {
        const QDate day = today.addDays(-daysBack);
        return local(day.year(), day.month(), day.day(), hour, minute);
    };
    // Today: a long stretch in an editor, a meeting, two walks (one reflected) and two passed prompts.
    addSession(
        Session { at(0, 9, 0), 1800, QStringLiteral("com.microsoft.VSCode"), QStringLiteral("VS Code"), false, 62 });
    addSession(
        Session { at(0, 9, 33), 1500, QStringLiteral("com.microsoft.VSCode"), QStringLiteral("VS Code"), false, 88 });
    addRecovery(Recovery { at(0, 10, 20), QStringLiteral("walk"), true, 600, 600 });
    addReflection(at(0, 10, 31), QStringLiteral("walk"), QStringLiteral("better"));
    addSession(Session { at(0, 11, 0), 2400, QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom"), false, 45,
        QStringLiteral("meeting") });
    addPassed(at(0, 12, 10), 2);
    addRecovery(Recovery { at(0, 13, 5), QStringLiteral("walk"), true, 900, 900 });
    addPassed(at(0, 14, 40), 3);
    addSession(Session { at(0, 15, 10), 420, QStringLiteral("com.figma.Desktop"), QStringLiteral("Figma"), true, 30,
        QStringLiteral("design") });
    // Yesterday: a breathing pause that stopped early and a focus stretch.
    addSession(
        Session { at(1, 14, 0), 3900, QStringLiteral("com.jetbrains.CLion"), QStringLiteral("CLion"), false, 74 });
    addRecovery(Recovery { at(1, 15, 10), QStringLiteral("breathe"), false, 40, 300 });
    // Three days back: a stretch and a chat.
    addRecovery(Recovery { at(3, 10, 0), QStringLiteral("stretch"), true, 480, 480 });
    addSession(Session { at(3, 11, 0), 700, QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Slack"), false,
        20, QStringLiteral("communication") });
    // Nine days back: one eyes break.
    addRecovery(Recovery { at(9, 16, 0), QStringLiteral("eyes"), true, 20, 20 });
    // One save commits the whole week together.
    save();
}
