/*
 * Turns one week's metrics and its longest session into the card's text and bars. totalText and
 * longestSessionCaption share durationWording, which rounds and then drops leftover seconds. bars
 * scales each day against the week's largest figure, marks a single peak and today's bar, and maps
 * each emphasis to a shade of the focus colour. Every method is a const read of metrics and
 * longestSession, so they can be called in any order.
 */
#include "history/WeeklyReflectionModel.h"

#include "design/Palette.h"
#include "model/L10n.h"
#include "persistence/StoredFocusSession.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>

bool WeeklyReflectionModel::isEmpty() const
{
    // Only the two counts decide; totalFocusSeconds is not consulted.
    return metrics.sessionCount == 0 && metrics.breaksTaken == 0;
}

QString WeeklyReflectionModel::totalText() const
{
    return durationWording(metrics.totalFocusSeconds);
}

QString WeeklyReflectionModel::summaryLine() const
{
    QStringList parts { QStringLiteral("deep focus") };
    // Plural by a bare "s": 1 gives "1 break", 3 gives "3 breaks".
    if (metrics.breaksTaken > 0)
        parts << QStringLiteral("%1 break%2").arg(metrics.breaksTaken).arg(metrics.breaksTaken == 1 ? "" : "s");
    if (metrics.activeDays > 0)
        parts << QStringLiteral("%1 day%2").arg(metrics.activeDays).arg(metrics.activeDays == 1 ? "" : "s");
    return parts.join(QStringLiteral(" · "));
}

std::vector<WeeklyReflectionModel::Bar> WeeklyReflectionModel::bars(Date today) const
{
    double maximum = 0;
    for (const DailyFocusBucket& bucket : metrics.dailyFocus)
        maximum = std::max(maximum, bucket.focusSeconds);
    const QDate todayDate = today.toQDateTime().date();
    const QLocale locale = L10n::locale();

    std::vector<Bar> result;
    bool peakTaken = false;
    for (const DailyFocusBucket& bucket : metrics.dailyFocus) {
        Bar bar;
        const QDate day = bucket.date.toQDateTime().date();
        bar.weekdayLetter = locale.standaloneDayName(day.dayOfWeek(), QLocale::NarrowFormat);
        if (bucket.focusSeconds > 0) {
            // Example: with a maximum of 7200 s, a day of 1800 s gets 1800 / 7200 × 36 = 9; a day
            // of 300 s gets 1.5, raised to the minimum of 6.
            bar.height = std::max(bucket.focusSeconds / maximum * barsHeight, minimumBarHeight);
            // Of two days with the same top figure, the older one is the peak.
            if (!peakTaken && bucket.focusSeconds == maximum) {
                bar.emphasis = BarEmphasis::peak;
                peakTaken = true;
            } else {
                // Today is marked only when it is not the peak; the peak keeps the strongest
                // colour.
                bar.emphasis = day == todayDate ? BarEmphasis::today : BarEmphasis::other;
            }
        } else {
            // Days without focus keep the empty emphasis and so the faint tertiary shade.
            bar.height = emptyBarHeight;
        }
        switch (bar.emphasis) {
        case BarEmphasis::peak:
            bar.color = Palette::focused();
            break;
        case BarEmphasis::today:
            bar.color = withOpacity(Palette::focused(), 0.55);
            break;
        case BarEmphasis::other:
            bar.color = withOpacity(Palette::focused(), 0.32);
            break;
        case BarEmphasis::empty:
            bar.color = withOpacity(Palette::textTertiary(), 0.18);
            break;
        }
        result.push_back(bar);
    }
    return result;
}

std::optional<QString> WeeklyReflectionModel::longestSessionCaption() const
{
    // No caption without a session or for one under 120 seconds.
    if (!longestSession || longestSession->durationSeconds < captionMinimumSeconds)
        return std::nullopt;
    const QDateTime startedAt = longestSession->startedAt.toQDateTime();
    const QString weekday = L10n::locale().dayName(startedAt.date().dayOfWeek(), QLocale::LongFormat);
    return L10n::text("weekly_reflection.longest_caption", "%1 %2 ran longest — %3 of %4.")
        .arg(weekday, dayPeriod(longestSession->startedAt), durationWording(longestSession->durationSeconds),
            longestSession->appName);
}

QString WeeklyReflectionModel::durationWording(double seconds)
{
    // Rounded to whole seconds, then whole minutes: 3725.4 s gives 3725, so "1h 2m"; 59 s gives 0h
    // 0m, so "0m".
    const auto s = static_cast<qint64>(std::round(seconds));
    const qint64 hours = s / 3600;
    const qint64 minutes = (s % 3600) / 60;
    if (s < 1 || (hours == 0 && minutes == 0))
        return L10n::text("weekly_reflection.duration.zero", "0m");
    QStringList parts;
    if (hours > 0)
        parts << QStringLiteral("%1h").arg(hours);
    if (minutes > 0)
        parts << QStringLiteral("%1m").arg(minutes);
    return parts.join(QLatin1Char(' '));
}

QString WeeklyReflectionModel::dayPeriod(Date date)
{
    const int hour = date.toQDateTime().time().hour();
    // Hours 5–11 are morning, 12–16 afternoon, 17–21 evening; 22 through 4 fall through to night.
    if (hour >= 5 && hour <= 11)
        return L10n::text("weekly_reflection.day_period.morning", "morning");
    if (hour >= 12 && hour <= 16)
        return L10n::text("weekly_reflection.day_period.afternoon", "afternoon");
    if (hour >= 17 && hour <= 21)
        return L10n::text("weekly_reflection.day_period.evening", "evening");
    return L10n::text("weekly_reflection.day_period.night", "night");
}
