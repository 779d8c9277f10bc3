/*
 * Turns timeline values into display text: durations, day labels and day headers, break titles and
 * details, focus captions and details, passed-prompt text, start lines, tooltips and reflection
 * chips. Each function depends only on its arguments and on the locale from L10n. Thresholds on
 * seconds and on peak load choose the wording; some strings pass through L10n::literal, others are
 * fixed text.
 */
#include "history/TimelineWording.h"

#include "design/Formatters.h"
#include "design/Palette.h"
#include "history/TimelineAssembly.h"
#include "model/AppCategory.h"
#include "model/L10n.h"
#include "model/RecoveryTriggerLevel.h"
#include "persistence/StoredRecoverySession.h"

#include <QDate>
#include <cmath>

namespace TimelineWording {

QString durationText(double seconds)
{
    // Rounds first, so 59.6 s counts as 60 and reads "1 min"; zero and negative values read "<1
    // min".
    const auto s = static_cast<qint64>(std::round(seconds));
    if (s < 3600)
        return s < 60 ? QStringLiteral("<1 min") : QStringLiteral("%1 min").arg(s / 60);
    // Example: 3725 s gives 1 hour and 125 s left, so "1h 2m"; 3630 s leaves 30 s, under a minute,
    // so just "1h".
    const qint64 hours = s / 3600;
    const qint64 rest = s % 3600;
    if (rest < 60)
        return QStringLiteral("%1h").arg(hours);
    return QStringLiteral("%1h %2m").arg(hours).arg(rest / 60);
}

QString dayLabel(Date day, Date now)
{
    // Compares calendar dates, not elapsed time, so 23:59 one day and 00:01 the next are a day
    // apart.
    const QDate date = day.toQDateTime().date();
    const QDate today = now.toQDateTime().date();
    if (date == today)
        return QStringLiteral("Today");
    if (date == today.addDays(-1))
        return QStringLiteral("Yesterday");
    const QLocale locale = L10n::locale();
    const qint64 daysBack = date.daysTo(today);
    // Under a week back shows just the weekday; a date after today (a negative count) or an
    // invalid date also gets the weekday form.
    if (!date.isValid() || !today.isValid() || daysBack < 7)
        return locale.toString(date, QStringLiteral("dddd"));
    return locale.toString(date, weekdayMonthDayFormat(locale));
}

namespace {

QString breaksText(int breaks)
{
    // Only exactly one break is singular; zero reads "0 breaks".
    return breaks == 1 ? L10n::literal("%1 break").arg(breaks) : L10n::literal("%1 breaks").arg(breaks);
}

QString passedText(int passed)
{
    return L10n::literal("%1 passed by").arg(passed);
}

QString focusText(double seconds)
{
    return L10n::literal("%1 focus").arg(durationText(seconds));
}

constexpr double headerFocusMinimumSeconds = 60;

}

DayHeader dayHeader(const DayBucket& bucket, Date now)
{
    DayHeader header;
    header.label = dayLabel(bucket.date, now);
    // Less than a minute of focus is left out of the header, and the separator only comes with the
    // focus part.
    if (bucket.focusSeconds >= headerFocusMinimumSeconds) {
        header.separator = L10n::literal("·");
        header.focus = focusText(bucket.focusSeconds);
    }
    if (bucket.breaks >= 1)
        header.breaks = QStringLiteral("· ") + breaksText(bucket.breaks);
    // A single passed prompt is not worth a mention.
    if (bucket.passed >= 2)
        header.passed = QStringLiteral("· ") + passedText(bucket.passed);
    return header;
}

QString dayAccessibilityLabel(const DayBucket& bucket, Date now)
{
    QStringList parts { dayLabel(bucket.date, now) };
    if (bucket.focusSeconds >= headerFocusMinimumSeconds)
        parts << focusText(bucket.focusSeconds);
    if (bucket.breaks >= 1)
        parts << breaksText(bucket.breaks);
    // Same thresholds as dayHeader(), so the spoken label matches what the header shows.
    if (bucket.passed > 1)
        parts << passedText(bucket.passed);
    return parts.join(QStringLiteral(", "));
}

QString recoveryTitle(const StoredRecoverySession& recovery)
{
    // Each type has its own threshold on completed seconds: a completed walk of 1500 s is "A long
    // walk outside", a run stopped at 200 s is "A run break".
    const double c = recovery.completedDurationSeconds;
    const bool done = recovery.wasCompleted;
    switch (TimelineAssembly::recoveryType(recovery.typeRawValue)) {
    case RecoveryType::walk:
        if (done)
            return c >= 1200 ? QStringLiteral("A long walk outside") : QStringLiteral("A walk outside");
        return QStringLiteral("A brief walk");
    case RecoveryType::run:
        if (done)
            return c >= 1200 ? QStringLiteral("A proper run") : QStringLiteral("A run outside");
        return c >= 300 ? QStringLiteral("A short run") : QStringLiteral("A run break");
    case RecoveryType::stretch:
        if (done)
            return c >= 480 ? QStringLiteral("A long stretch") : QStringLiteral("A gentle stretch");
        return c >= 120 ? QStringLiteral("A quick stretch") : QStringLiteral("A gentle stretch");
    case RecoveryType::hydration:
        return QStringLiteral("A moment to hydrate");
    case RecoveryType::eyes:
        return QStringLiteral("A pause for your eyes");
    case RecoveryType::breathe:
        if (done)
            return c >= 300 ? QStringLiteral("A long breathing pause") : QStringLiteral("A breathing pause");
        return c >= 60 ? QStringLiteral("A short breathing pause") : QStringLiteral("A breathing pause");
    }
    // Reached only for a value that none of the cases above covers.
    return QStringLiteral("A walk outside");
}

QStringList recoveryDetailLines(const StoredRecoverySession& recovery, std::optional<ReflectionOutcome> outcome)
{
    QStringList lines;
    const double c = recovery.completedDurationSeconds;
    // Completed breaks show done against planned; stopped ones show how long they lasted, or that
    // nothing was done at zero.
    if (recovery.wasCompleted)
        lines << durationText(c) + QStringLiteral(" of ") + durationText(recovery.plannedDurationSeconds)
                + QStringLiteral(" planned");
    else if (c > 0)
        lines << QStringLiteral("Stopped after ") + durationText(c);
    else
        lines << QStringLiteral("Didn't get going");
    if (outcome)
        lines << QStringLiteral("Afterwards you felt ") + rawValue(*outcome);
    lines << startLine(recovery.startedAt);
    return lines;
}

quint64 stableHash(const QUuid& id)
{
    // A fixed-seed xor-and-multiply over the id's 16 bytes, with no per-run seed, so the same id
    // gives the same value on every load and every launch.
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : id.toRfc4122()) {
        hash ^= static_cast<quint8>(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

QString focusCaption(const FocusGroup& group)
{
    constexpr double longStretchSeconds = 600;
    QString lead;
    switch (group.category) {
    case AppCategory::deepWork:
    case AppCategory::design:
        if (group.totalDuration >= longStretchSeconds) {
            lead = group.category == AppCategory::deepWork ? QStringLiteral("Deep focus in ")
                                                           : QStringLiteral("Designing in ");
        } else {
            // Chosen by the id so that one stretch keeps its phrase from one load to the next.
            static const char* const phrases[] = { "Back in", "Briefly in", "A moment in" };
            // Example: an id whose hash leaves 1 after dividing by 3 always reads "Briefly in "
            // followed by the app name.
            lead = QLatin1String(phrases[stableHash(group.id) % 3]) + QLatin1Char(' ');
        }
        break;
    case AppCategory::communication:
    case AppCategory::meeting:
        // Communication and meeting stretches take their verb from sessionVerb() whatever their
        // length.
        lead = sessionVerb(group.category) + QLatin1Char(' ');
        break;
    }
    return lead + group.appName;
}

QString focusDurationText(const FocusGroup& group)
{
    return L10n::literal("· %1").arg(durationText(group.totalDuration));
}

bool ranHot(const FocusGroup& group)
{
    // Above 85 is the same band that peakLevel() calls overloaded.
    return group.peakLoad > 85;
}

std::optional<CognitiveLoadLevel> peakLevel(qint64 peakLoad)
{
    // Bands: 1–40 fresh, 41–70 focused, 71–85 fatigued, above 85 overloaded; below 1 means no load
    // was recorded and no line is shown.
    if (peakLoad < 1)
        return std::nullopt;
    if (peakLoad <= 40)
        return CognitiveLoadLevel::fresh;
    if (peakLoad <= 70)
        return CognitiveLoadLevel::focused;
    if (peakLoad <= 85)
        return CognitiveLoadLevel::fatigued;
    return CognitiveLoadLevel::overloaded;
}

QStringList focusDetailLines(const FocusGroup& group, const QString& caption)
{
    QStringList lines { caption };
    // Example: 1500 s over 3 sessions reads "25 min across 3 sessions".
    lines << durationText(group.totalDuration) + QStringLiteral(" across ") + QString::number(group.sessionCount)
            + (group.sessionCount == 1 ? QStringLiteral(" session") : QStringLiteral(" sessions"));
    if (const auto level = peakLevel(group.peakLoad))
        lines << QStringLiteral("Peak load: ") + displayName(*level);
    lines << startLine(group.startedAt);
    return lines;
}

QString passedPromptDetail(qint64 levelRawValue)
{
    QString phrase = QStringLiteral("A suggested break");
    // A raw level that matches no known level keeps "A suggested break", as does the recommended
    // level.
    if (const auto level = fromRawValue<RecoveryTriggerLevel>(levelRawValue)) {
        switch (*level) {
        case RecoveryTriggerLevel::light:
            phrase = QStringLiteral("A light nudge");
            break;
        case RecoveryTriggerLevel::recommended:
            break;
        case RecoveryTriggerLevel::highPriority:
            phrase = QStringLiteral("A strong nudge");
            break;
        case RecoveryTriggerLevel::immersive:
            phrase = QStringLiteral("A long-break nudge");
            break;
        }
    }
    return L10n::literal("%1 — you stayed with the work.").arg(phrase);
}

QString startLine(Date date)
{
    const QLocale locale = L10n::locale();
    // The weekday name followed by the locale's short time format.
    return locale.toString(date.toQDateTime(), QStringLiteral("dddd ") + locale.timeFormat(QLocale::ShortFormat));
}

QString timeTooltip(Date date)
{
    const QLocale locale = L10n::locale();
    return locale.toString(date.toQDateTime(),
        weekdayMonthDayFormat(locale) + QStringLiteral(", ") + locale.timeFormat(QLocale::ShortFormat));
}

Chip reflectionChip(ReflectionOutcome outcome)
{
    // "same" and any value not listed fall through to the neutral chip after the switch.
    switch (outcome) {
    case ReflectionOutcome::better:
        return { QStringLiteral("arrow.up"), QStringLiteral("felt better"), Palette::fresh() };
    case ReflectionOutcome::same:
        break;
    case ReflectionOutcome::worse:
        return { QStringLiteral("arrow.down"), QStringLiteral("felt worse"), Palette::fatigued() };
    }
    return { QStringLiteral("equal"), QStringLiteral("felt the same"), Palette::textTertiary() };
}

}
