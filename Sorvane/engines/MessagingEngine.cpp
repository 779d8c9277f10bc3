/*
 * Builds the plain-English lines the engines show: dashboard headlines and details, the weather
 * walk line, recovery taglines, relative day phrases and the recommended-action line.
 * dashboardMoment() picks a running session's reading from focus minutes, break time, presence,
 * load level, sensitivity and time-of-day band, then keeps the previous reading within
 * m_momentHysteresisMinutes of its boundaries. dashboardTexts() overrides that reading by session
 * state and pairs it with headline() and dashboardDetail(). Only relativeDayPhrase() reads the
 * injected clock and the current locale.
 */
#include "engines/MessagingEngine.h"

#include "engines/TimeOfDayBucket.h"
#include "model/L10n.h"

#include <cmath>

namespace {

// Both lateEvening and night count as late; dashboardMoment() and recommendedAction() share this
// test.
bool isLate(TimeOfDayBucket band)
{
    return band == TimeOfDayBucket::lateEvening || band == TimeOfDayBucket::night;
}

// Hour bands: 0–4 night, 5–8 early morning, 9–11 morning, 12–13 midday, 14–16 afternoon, 17–20
// evening, 21 and later late evening; these bands do not come from TimeOfDayBucket.
QString partOfDay(int hour)
{
    if (hour <= 4)
        return QStringLiteral("night");
    if (hour <= 8)
        return QStringLiteral("early morning");
    if (hour <= 11)
        return QStringLiteral("morning");
    if (hour <= 13)
        return QStringLiteral("midday");
    if (hour <= 16)
        return QStringLiteral("afternoon");
    if (hour <= 20)
        return QStringLiteral("evening");
    return QStringLiteral("late evening");
}

// Abbreviated month and day in the order the locale writes dates ("Mar 3" or "3 Mar").
QString monthAndDay(const QDate& date, const QLocale& locale)
{
    // Day-first is chosen when the first 'd' precedes the first 'M' in the locale's short format,
    // e.g. "dd/MM/yyyy" has 'd' at 0 and 'M' at 3, giving "d MMM"; if either letter is absent it
    // falls back to month-first.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = shortFormat.indexOf(QLatin1Char('d'));
    const qsizetype month = shortFormat.indexOf(QLatin1Char('M'));
    const bool dayFirst = day >= 0 && month >= 0 && day < month;
    return locale.toString(date, dayFirst ? QStringLiteral("d MMM") : QStringLiteral("MMM d"));
}

}

QString headline(DashboardMoment moment)
{
    switch (moment) {
    case DashboardMoment::warmingUp:
        return QStringLiteral("Tuning in.");
    case DashboardMoment::idle:
        return QStringLiteral("Paused.");
    case DashboardMoment::inactive:
        return QStringLiteral("Ready when you are.");
    case DashboardMoment::backInFlow:
        return QStringLiteral("Back in flow.");
    case DashboardMoment::windingDown:
        return QStringLiteral("Winding down.");
    case DashboardMoment::inTheFlow:
        return QStringLiteral("In the flow.");
    case DashboardMoment::hourDeep:
        return QStringLiteral("An hour deep.");
    case DashboardMoment::settledIn:
        return QStringLiteral("Settled in.");
    case DashboardMoment::carryingWeight:
        return QStringLiteral("Carrying weight.");
    case DashboardMoment::stretchedThin:
        return QStringLiteral("Stretched thin.");
    case DashboardMoment::inFocus:
        return QStringLiteral("In focus.");
    }
    // Reached only for a value outside the enum, giving an empty headline.
    return {};
}

MessagingEngine::MessagingEngine(const Clock& clock)
    : m_clock(&clock)
{
}

QString MessagingEngine::dashboardDetail(
    DashboardMoment moment, const QString& sessionText, const QString& focusText) const
{
    // Only windingDown uses sessionText; backInFlow, inTheFlow, hourDeep, settledIn,
    // carryingWeight and inFocus use focusText; the rest ignore both arguments.
    switch (moment) {
    case DashboardMoment::warmingUp:
        return QStringLiteral("Watching your activity for a few minutes before it counts.");
    case DashboardMoment::idle:
        return QStringLiteral("Resume work and your session picks up where you left it.");
    case DashboardMoment::inactive:
        return QStringLiteral("We pick up focus automatically in your work apps and browser.");
    case DashboardMoment::backInFlow:
        return QStringLiteral("You just reset — ") + focusText + QStringLiteral(" since your break.");
    case DashboardMoment::windingDown:
        return sessionText + QStringLiteral(" tonight — a break now helps tomorrow land better.");
    case DashboardMoment::inTheFlow:
        return focusText + QStringLiteral(" present with the work — quiet watching still counts.");
    case DashboardMoment::hourDeep:
        return focusText + QStringLiteral(" of focus. A break would land well soon.");
    case DashboardMoment::settledIn:
        return focusText + QStringLiteral(" of focus. Nice rhythm.");
    case DashboardMoment::carryingWeight:
        return focusText + QStringLiteral(" of focus. A short break would help.");
    case DashboardMoment::stretchedThin:
        return QStringLiteral("Step away when you can — it's worth more than the next 20 minutes.");
    case DashboardMoment::inFocus:
        return focusText + QStringLiteral(" of focus so far.");
    }
    return {};
}

DashboardMoment MessagingEngine::dashboardMoment(DashboardMoment previous, double focusMinutes,
    double minutesSinceBreak, bool isPassivelyPresent, CognitiveLoadLevel level, SensitivityPreset sensitivity,
    Date now) const
{
    const double h = m_momentHysteresisMinutes;
    const double m = focusMinutes;
    const double b = minutesSinceBreak;
    // Focus boundaries are scaled by sensitivity, while the 15-minute break limit and the
    // hysteresis margin h stay fixed.
    const double s30 = scaledMinutes(sensitivity, 30);
    const double s45 = scaledMinutes(sensitivity, 45);
    const double s60 = scaledMinutes(sensitivity, 60);

    // The checks run in priority order and the first that holds wins: a recent break beats the
    // late band, which beats passive presence, which beats focus length; the load level matters
    // only below the scaled 30 minutes. Example: if s30 is 30 and s60 is 60, b = 40 and m = 50
    // outside late hours and not passive gives settledIn whatever the level.
    DashboardMoment candidate;
    if (b < 15 && m < s45)
        candidate = DashboardMoment::backInFlow;
    else if (isLate(timeOfDayBucket(now)))
        candidate = DashboardMoment::windingDown;
    else if (isPassivelyPresent && m < s60)
        candidate = DashboardMoment::inTheFlow;
    else if (m >= s60)
        candidate = DashboardMoment::hourDeep;
    else if (m >= s30)
        candidate = DashboardMoment::settledIn;
    else if (level == CognitiveLoadLevel::fatigued)
        candidate = DashboardMoment::carryingWeight;
    else if (level == CognitiveLoadLevel::overloaded)
        candidate = DashboardMoment::stretchedThin;
    else
        candidate = DashboardMoment::inFocus;

    if (previous == candidate)
        return candidate;
    // Only four previous moments get a margin; any other previous moment gives way to the
    // candidate at once.
    bool keepPrevious = false;
    switch (previous) {
    case DashboardMoment::backInFlow:
        // Example: with h = 3 and 16 minutes since break, the candidate is no longer backInFlow,
        // but it is kept since 16 < 18; the late band and the s45 focus limit end it with no
        // margin.
        keepPrevious = candidate != DashboardMoment::windingDown && b < 15 + h && m < s45;
        break;
    case DashboardMoment::inTheFlow:
        keepPrevious = isPassivelyPresent && m < s60 + h;
        break;
    case DashboardMoment::hourDeep:
        // hourDeep holds while focus stays within h of s60, whatever the candidate, late band
        // included; e.g. s60 = 60, h = 3 and m = 58 keep it.
        keepPrevious = m >= s60 - h;
        break;
    case DashboardMoment::settledIn:
        // settledIn gives way at once to passive presence, to an hourDeep candidate or once focus
        // reaches s60, and holds down to s30 − h.
        keepPrevious = !isPassivelyPresent && candidate != DashboardMoment::hourDeep && m >= s30 - h && m < s60;
        break;
    default:
        break;
    }
    return keepPrevious ? previous : candidate;
}

DashboardTexts MessagingEngine::dashboardTexts(
    FocusSessionState sessionState, DashboardMoment moment, const QString& sessionText, const QString& focusText) const
{
    DashboardMoment shown = moment;
    // Each non-active state replaces the moment; paused returns early with its own title and
    // detail under the idle moment instead of the idle headline.
    switch (sessionState) {
    case FocusSessionState::inactive:
        shown = DashboardMoment::inactive;
        break;
    case FocusSessionState::warmingUp:
        shown = DashboardMoment::warmingUp;
        break;
    case FocusSessionState::idle:
        shown = DashboardMoment::idle;
        break;
    case FocusSessionState::paused:
        return { DashboardMoment::idle, QStringLiteral("Monitoring paused."),
            QStringLiteral("Resume when you're back — your session stays frozen until then.") };
    case FocusSessionState::active:
        break;
    }
    return { shown, headline(shown), dashboardDetail(shown, sessionText, focusText) };
}

QString MessagingEngine::weatherWalkLine(MessagePersonality personality, std::optional<double> temperature) const
{
    QString opening;
    QString closing;
    switch (personality) {
    case MessagePersonality::coach:
        opening = QStringLiteral("It's bright outside");
        closing = QStringLiteral(". A walk might help you reconnect.");
        break;
    case MessagePersonality::scientist:
        opening = QStringLiteral("Clear conditions");
        closing = QStringLiteral(". Brief movement can restore attention.");
        break;
    case MessagePersonality::friend_:
        opening = QStringLiteral("Nice light out");
        closing = QStringLiteral(". A short walk could feel good.");
        break;
    case MessagePersonality::stoic:
        opening = QStringLiteral("Clear skies");
        closing = QStringLiteral(". Walk. Return gently.");
        break;
    }
    // The temperature is truncated toward zero, e.g. 21.7 gives "21" and -3.9 gives "-3"; the long
    // long cast is why it must be finite and in range, and a missing value drops the bracket.
    QString degrees;
    if (temperature)
        degrees = QStringLiteral(" (") + QString::number(static_cast<long long>(std::trunc(*temperature)))
            + QStringLiteral("°C)");
    return opening + degrees + closing;
}

QString MessagingEngine::tagline(RecoveryType type, MessagePersonality personality) const
{
    // Walk and run vary by personality; the other recovery types have one line each, and an
    // unmatched inner value breaks out to the empty return.
    switch (type) {
    case RecoveryType::walk:
        switch (personality) {
        case MessagePersonality::coach:
            return QStringLiteral("Step away from the screen. The work can wait.");
        case MessagePersonality::scientist:
            return QStringLiteral("Brief movement supports sustained attention.");
        case MessagePersonality::friend_:
            return QStringLiteral("Fresh air might be what you need.");
        case MessagePersonality::stoic:
            return QStringLiteral("Rest is part of the work.");
        }
        break;
    case RecoveryType::run:
        switch (personality) {
        case MessagePersonality::coach:
            return QStringLiteral("Close the laptop. The pavement is calling.");
        case MessagePersonality::scientist:
            return QStringLiteral("Aerobic movement clears mental fog.");
        case MessagePersonality::friend_:
            return QStringLiteral("You'll feel so much better after this run.");
        case MessagePersonality::stoic:
            return QStringLiteral("Run. The work will still be here.");
        }
        break;
    case RecoveryType::stretch:
        return QStringLiteral("Unfold. Breathe. Reset.");
    case RecoveryType::hydration:
        return QStringLiteral("Hydrate. Reset. Continue gently.");
    case RecoveryType::eyes:
        return QStringLiteral("Look far. Soften your gaze.");
    case RecoveryType::breathe:
        return QStringLiteral("Slow breath. Clear mind.");
    }
    return {};
}

// The day part comes from the date's own hour, "today" and "yesterday" from m_clock, and only the
// weekday-or-date choice from now. Example: 13:00 today gives "Over lunch" because that check
// comes before the part of day, 06:00 today gives "First thing today" and 10:00 yesterday
// "Yesterday morning".
QString MessagingEngine::relativeDayPhrase(Date date, Date now) const
{
    const QDateTime moment = date.toQDateTime();
    const int hour = moment.time().hour();
    const QString part = partOfDay(hour);
    const QDate day = moment.date();
    const QDate today = m_clock->now().toQDateTime().date();

    if (day == today) {
        if (hour >= 5 && hour <= 8)
            return QStringLiteral("First thing today");
        if (hour >= 12 && hour <= 13)
            return QStringLiteral("Over lunch");
        if (hour <= 4)
            return QStringLiteral("Late last night");
        return QStringLiteral("This ") + part;
    }
    if (day == today.addDays(-1)) {
        if (hour <= 4)
            return QStringLiteral("Late the night before");
        return QStringLiteral("Yesterday ") + part;
    }

    const QLocale locale = L10n::locale();
    const qint64 daysBack = day.daysTo(now.toQDateTime().date());
    // Under seven days back gives the weekday name, e.g. "Tuesday afternoon"; a date after now
    // gives a negative count and so a weekday too.
    if (daysBack < 7)
        return locale.dayName(day.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ') + part;
    return monthAndDay(day, locale) + QLatin1Char(' ') + part;
}

QString MessagingEngine::recommendedAction(const RecommendedActionContext& context) const
{
    // Priority: late band, then a long evening, then strain past the scaled 120 minutes since
    // break, then the no-recommendation lines, then the recovery type.
    const MessagePersonality personality = context.personality;
    const TimeOfDayBucket band = timeOfDayBucket(context.now);
    const bool isStoic = personality == MessagePersonality::stoic;

    if (isLate(band)) {
        switch (personality) {
        case MessagePersonality::coach:
            return QStringLiteral("It's late — start closing the loop for tonight.");
        case MessagePersonality::scientist:
            return QStringLiteral("Late sessions tax tomorrow's attention. Wind down when you can.");
        case MessagePersonality::friend_:
            return QStringLiteral("It's getting late. Be kind to future-you.");
        case MessagePersonality::stoic:
            return QStringLiteral("Night work borrows from morning clarity.");
        }
    }
    // 4 * 3600 seconds is four hours of focus today, counted only in the evening band.
    if (band == TimeOfDayBucket::evening && context.focusTodaySeconds >= 4 * 3600) {
        switch (personality) {
        case MessagePersonality::coach:
            return QStringLiteral("A gentle wind-down now supports tomorrow.");
        case MessagePersonality::scientist:
            return QStringLiteral("Evening recovery helps restore attention for tomorrow.");
        case MessagePersonality::friend_:
            return QStringLiteral("You've carried a lot today. Rest when you're ready.");
        case MessagePersonality::stoic:
            return QStringLiteral("Tomorrow is built on tonight's rest.");
        }
    }
    const bool isStrained
        = context.level == CognitiveLoadLevel::fatigued || context.level == CognitiveLoadLevel::overloaded;
    // Both conditions are needed: a fatigued level only 60 minutes after a break falls through to
    // the later lines.
    if (context.minutesSinceBreak > scaledMinutes(context.sensitivity, 120) && isStrained)
        return isStoic ? QStringLiteral("Maybe it's time to reconnect.")
                       : QStringLiteral("Take a moment to reconnect.");

    if (!context.recommendedRecovery) {
        // A session under 30 minutes gets personality-specific lines, the coach's varying by
        // morning and afternoon band; longer sessions get the generic line unless focus today
        // reaches six hours (21600 seconds).
        if (context.currentSessionSeconds < 30 * 60) {
            switch (personality) {
            case MessagePersonality::coach:
                if (band == TimeOfDayBucket::morning)
                    return QStringLiteral("A calm start. Pace yourself gently.");
                if (band == TimeOfDayBucket::afternoon)
                    return QStringLiteral("Stay with yourself as the day unfolds.");
                return QStringLiteral("Take a breath when you're ready.");
            case MessagePersonality::scientist:
                return QStringLiteral("Periodic pauses support sustained attention.");
            case MessagePersonality::friend_:
                return QStringLiteral("You're here. Don't forget to check in with yourself.");
            case MessagePersonality::stoic:
                return QStringLiteral("Pace the work. Pace yourself.");
            }
        }
        if (context.focusTodaySeconds >= 6 * 3600)
            return QStringLiteral("You've been with yourself for a long while today.");
        return QStringLiteral("Take a breath when you're ready.");
    }

    switch (*context.recommendedRecovery) {
    case RecoveryType::walk:
        return isStoic ? QStringLiteral("A short walk. Then return.")
                       : QStringLiteral("A walk might help you reconnect.");
    case RecoveryType::run:
        return isStoic ? QStringLiteral("Go run. Then return.")
                       : QStringLiteral("A run might be exactly what you need.");
    case RecoveryType::stretch:
        return QStringLiteral("Stretch gently. Unfold your body.");
    case RecoveryType::hydration:
        return QStringLiteral("Take a moment to hydrate.");
    case RecoveryType::eyes:
        return QStringLiteral("Look far. Soften your gaze.");
    case RecoveryType::breathe:
        return QStringLiteral("Slow breath. Clear mind.");
    }
    return {};
}
