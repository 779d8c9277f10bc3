/*
 * Checks the text side of the dashboard: which moment a running session shows, with hysteresis,
 * the headline and detail for each moment and session state, per-personality taglines and weather
 * lines, relative day phrases and the rules for recommended actions. The fixture pins the locale,
 * the time zone and a manual clock, and hands the clock to the engine, so phrases that depend on
 * today follow that clock.
 */
#include "engines/MessagingEngine.h"
#include "model/L10n.h"
#include "support/ManualClock.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using M = DashboardMoment;

// Members are built in declaration order: the zone exists before the clock calls localDate, and
// the clock exists before the engine that holds a reference to it.
class MessagingEngineTest : public ::testing::Test {
protected:
    // The locale is global and one test switches it to German, so every test sets it again before
    // running.
    void SetUp() override { L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Builds a local time on the clock's own day in the pinned zone, so each case only states an
    // hour and minute.
    static Date at(int hour, int minute = 0) { return ManualClock::localDate(2026, 3, 12, hour, minute); }

    ScopedTimeZone m_zone { "Europe/Berlin" };
    ManualClock m_clock { ManualClock::localDate(2026, 3, 12, 18, 0) };
    MessagingEngine m_engine { m_clock };
};

}

// Per the cases: 15 minutes or less since a break gives backInFlow, which holds until 18. Late
// evening and night give windingDown except right after a break, and they override a held
// backInFlow but not a held hourDeep. Passive focus under an hour gives inTheFlow, which holds to
// 62. hourDeep holds down to 57 and settledIn down to 27. Fatigued and overloaded load take their
// own moments. Presets shift the settle threshold, and an idle previous moment gives no hold.
TEST_F(MessagingEngineTest, MomentOfARunningSessionWithHysteresis)
{
    struct Case {
        const char* name;
        M previous;
        double focusMinutes;
        double minutesSinceBreak;
        bool passive;
        CognitiveLoadLevel level;
        SensitivityPreset sensitivity;
        int hour;
        int minute;
        M expected;
    };
    const auto fresh = CognitiveLoadLevel::fresh;
    const auto balanced = SensitivityPreset::balanced;
    const Case cases[] = {
        { "just back from a break", M::inFocus, 20, 10, false, fresh, balanced, 11, 0, M::backInFlow },
        { "back in flow held 3 min past 15", M::backInFlow, 20, 16, false, fresh, balanced, 11, 0, M::backInFlow },
        { "back in flow let go at 18", M::backInFlow, 20, 18, false, fresh, balanced, 11, 0, M::inFocus },
        { "late evening, short focus", M::inFocus, 10, 40, false, fresh, balanced, 22, 15, M::windingDown },
        { "late evening, long focus", M::inFocus, 90, 40, false, fresh, balanced, 22, 15, M::windingDown },
        { "night", M::inFocus, 40, 40, false, fresh, balanced, 2, 0, M::windingDown },
        { "late evening after a break", M::inFocus, 10, 5, false, fresh, balanced, 22, 15, M::backInFlow },
        { "winding down beats held back-in-flow", M::backInFlow, 20, 16, false, fresh, balanced, 22, 15,
            M::windingDown },
        { "hour deep held at night", M::hourDeep, 70, 30, false, fresh, balanced, 22, 15, M::hourDeep },
        { "passive below an hour", M::inFocus, 59, 30, true, fresh, balanced, 11, 0, M::inTheFlow },
        { "in the flow held to 63", M::inTheFlow, 62, 30, true, fresh, balanced, 11, 0, M::inTheFlow },
        { "in the flow let go at 63", M::inTheFlow, 63, 30, true, fresh, balanced, 11, 0, M::hourDeep },
        { "hour deep held from 57", M::hourDeep, 58, 30, false, fresh, balanced, 11, 0, M::hourDeep },
        { "hour deep let go below 57", M::hourDeep, 56.9, 30, false, fresh, balanced, 11, 0, M::settledIn },
        { "settled in held from 27", M::settledIn, 28, 30, false, fresh, balanced, 11, 0, M::settledIn },
        { "settled in let go below 27", M::settledIn, 26.9, 30, false, fresh, balanced, 11, 0, M::inFocus },
        { "settled in yields to hour deep", M::settledIn, 60, 30, false, fresh, balanced, 11, 0, M::hourDeep },
        { "overloaded", M::inFocus, 10, 30, false, CognitiveLoadLevel::overloaded, balanced, 11, 0, M::stretchedThin },
        { "fatigued", M::inFocus, 10, 30, false, CognitiveLoadLevel::fatigued, balanced, 11, 0, M::carryingWeight },
        { "focused", M::stretchedThin, 10, 30, false, CognitiveLoadLevel::focused, balanced, 11, 0, M::inFocus },
        { "strict settles at 26", M::inFocus, 26, 30, false, fresh, SensitivityPreset::strict, 11, 0, M::settledIn },
        { "gentle not yet settled at 35", M::inFocus, 35, 30, false, fresh, SensitivityPreset::gentle, 11, 0,
            M::inFocus },
        { "gentle back in flow to 54", M::inFocus, 53, 10, false, fresh, SensitivityPreset::gentle, 11, 0,
            M::backInFlow },
        { "from a stopped session", M::idle, 61, 30, false, fresh, balanced, 11, 0, M::hourDeep },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // at() turns each case's hour and minute into a local Date on the fixed day, so the
        // evening and night rules see the intended local hour.
        EXPECT_EQ(m_engine.dashboardMoment(c.previous, c.focusMinutes, c.minutesSinceBreak, c.passive, c.level,
                      c.sensitivity, at(c.hour, c.minute)),
            c.expected);
    }
}

// Only windingDown's detail uses the first string; the focus-based details use the second.
// warmingUp, idle, inactive and stretchedThin use neither.
TEST_F(MessagingEngineTest, HeadlinesAndDetailLines)
{
    const QString s = QStringLiteral("2h 5m");
    const QString f = QStringLiteral("45m");
    const struct {
        M moment;
        const char* headline;
        const char* detail;
    } cases[] = {
        { M::warmingUp, "Tuning in.", "Watching your activity for a few minutes before it counts." },
        { M::idle, "Paused.", "Resume work and your session picks up where you left it." },
        { M::inactive, "Ready when you are.", "We pick up focus automatically in your work apps and browser." },
        { M::backInFlow, "Back in flow.", "You just reset — 45m since your break." },
        { M::windingDown, "Winding down.", "2h 5m tonight — a break now helps tomorrow land better." },
        { M::inTheFlow, "In the flow.", "45m present with the work — quiet watching still counts." },
        { M::hourDeep, "An hour deep.", "45m of focus. A break would land well soon." },
        { M::settledIn, "Settled in.", "45m of focus. Nice rhythm." },
        { M::carryingWeight, "Carrying weight.", "45m of focus. A short break would help." },
        { M::stretchedThin, "Stretched thin.", "Step away when you can — it's worth more than the next 20 minutes." },
        { M::inFocus, "In focus.", "45m of focus so far." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headline);
        EXPECT_EQ(headline(c.moment), QString::fromUtf8(c.headline));
        EXPECT_EQ(m_engine.dashboardDetail(c.moment, s, f), QString::fromUtf8(c.detail));
    }
}

TEST_F(MessagingEngineTest, TextsPerSessionState)
{
    const QString s = QStringLiteral("1h 5m");
    const QString f = QStringLiteral("50m");
    // The moment passed in counts only while the session is active.
    EXPECT_EQ(m_engine.dashboardTexts(FocusSessionState::inactive, M::hourDeep, s, f),
        (DashboardTexts {
            M::inactive, "Ready when you are.", "We pick up focus automatically in your work apps and browser." }));
    // Warming up and idle override the moment passed in, just as inactive does.
    EXPECT_EQ(m_engine.dashboardTexts(FocusSessionState::warmingUp, M::hourDeep, s, f),
        (DashboardTexts { M::warmingUp, "Tuning in.", "Watching your activity for a few minutes before it counts." }));
    EXPECT_EQ(m_engine.dashboardTexts(FocusSessionState::idle, M::hourDeep, s, f),
        (DashboardTexts { M::idle, "Paused.", "Resume work and your session picks up where you left it." }));
    // Paused reports the idle moment but has its own headline and detail, so the moment alone
    // cannot tell paused text from idle text.
    EXPECT_EQ(m_engine.dashboardTexts(FocusSessionState::paused, M::hourDeep, s, f),
        (DashboardTexts { M::idle, "Monitoring paused.",
            QString::fromUtf8("Resume when you're back — your session stays frozen until then.") }));
    EXPECT_EQ(m_engine.dashboardTexts(FocusSessionState::active, M::hourDeep, s, f),
        (DashboardTexts { M::hourDeep, "An hour deep.", "50m of focus. A break would land well soon." }));
    // windingDown draws its detail from the first string, so 1h 5m appears here rather than 50m.
    EXPECT_EQ(m_engine.dashboardTexts(FocusSessionState::active, M::windingDown, s, f).detail,
        QString::fromUtf8("1h 5m tonight — a break now helps tomorrow land better."));
}

// Only walk and run lines vary by personality; the other four recovery types share one line for
// every personality. The weather line prints the temperature as a whole number, so 21.9 becomes
// 21, and with no temperature the parentheses are dropped.
TEST_F(MessagingEngineTest, TaglinesAndWalkLinesPerPersonality)
{
    using P = MessagePersonality;
    const struct {
        P personality;
        const char* walk;
        const char* run;
        const char* weather;
    } cases[] = {
        { P::coach, "Step away from the screen. The work can wait.", "Close the laptop. The pavement is calling.",
            "It's bright outside (21°C). A walk might help you reconnect." },
        { P::scientist, "Brief movement supports sustained attention.", "Aerobic movement clears mental fog.",
            "Clear conditions (21°C). Brief movement can restore attention." },
        { P::friend_, "Fresh air might be what you need.", "You'll feel so much better after this run.",
            "Nice light out (21°C). A short walk could feel good." },
        { P::stoic, "Rest is part of the work.", "Run. The work will still be here.",
            "Clear skies (21°C). Walk. Return gently." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.personality).toStdString());
        EXPECT_EQ(m_engine.tagline(RecoveryType::walk, c.personality), QString::fromUtf8(c.walk));
        EXPECT_EQ(m_engine.tagline(RecoveryType::run, c.personality), QString::fromUtf8(c.run));
        EXPECT_EQ(m_engine.tagline(RecoveryType::stretch, c.personality), "Unfold. Breathe. Reset.");
        EXPECT_EQ(m_engine.tagline(RecoveryType::hydration, c.personality), "Hydrate. Reset. Continue gently.");
        EXPECT_EQ(m_engine.tagline(RecoveryType::eyes, c.personality), "Look far. Soften your gaze.");
        EXPECT_EQ(m_engine.tagline(RecoveryType::breathe, c.personality), "Slow breath. Clear mind.");
        EXPECT_EQ(m_engine.weatherWalkLine(c.personality, 21.9), QString::fromUtf8(c.weather));
    }
    EXPECT_EQ(m_engine.weatherWalkLine(P::stoic, std::nullopt), "Clear skies. Walk. Return gently.");
    // Truncated toward zero, not floored.
    EXPECT_EQ(m_engine.weatherWalkLine(P::stoic, -3.7), QString::fromUtf8("Clear skies (-3°C). Walk. Return gently."));
}

// On the clock's day, the hour picks a phrase: 02:00 is late last night, 07:30 first thing, and
// 12:40 over lunch. The previous day gets its own wording. Six days back still uses the weekday
// name, while seven or more days back uses month and day. Older days use a different band wording,
// such as midday or early morning.
TEST_F(MessagingEngineTest, RelativeDayPhraseWithAFixedClock)
{
    // The clock says Thursday 12 March 2026, 18:00.
    const Date now = m_clock.now();
    const struct {
        Date date;
        const char* expected;
    } cases[] = {
        { at(7, 30), "First thing today" },
        { at(12, 40), "Over lunch" },
        { at(2, 0), "Late last night" },
        { at(10, 0), "This morning" },
        { at(15, 0), "This afternoon" },
        { at(17, 0), "This evening" },
        { at(21, 0), "This late evening" },
        { ManualClock::localDate(2026, 3, 11, 3, 0), "Late the night before" },
        { ManualClock::localDate(2026, 3, 11, 15, 0), "Yesterday afternoon" },
        { ManualClock::localDate(2026, 3, 11, 6, 0), "Yesterday early morning" },
        { ManualClock::localDate(2026, 3, 9, 21, 30), "Monday late evening" },
        { ManualClock::localDate(2026, 3, 6, 12, 0), "Friday midday" },
        { ManualClock::localDate(2026, 3, 5, 10, 0), "Mar 5 morning" },
        { ManualClock::localDate(2026, 3, 2, 10, 0), "Mar 2 morning" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(m_engine.relativeDayPhrase(c.date, now), QString::fromUtf8(c.expected));
    }

    // Today and yesterday follow the clock, whatever now is passed.
    m_clock.set(ManualClock::localDate(2026, 3, 13, 9, 0));
    // The clock has moved one day ahead while now is still the old value, yet 15:00 on the old day
    // reads as yesterday, which proves the day is taken from the clock.
    EXPECT_EQ(m_engine.relativeDayPhrase(at(15, 0), now), "Yesterday afternoon");

    // Weekday and month names follow the locale.
    L10n::setLocale(QLocale(QLocale::German, QLocale::Germany));
    // Only the weekday name is localized; the band wording after it stays English.
    EXPECT_EQ(m_engine.relativeDayPhrase(ManualClock::localDate(2026, 3, 9, 21, 30), now), "Montag late evening");
    // Restored here so the English locale is back in place for the code that follows.
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(MessagingEngineTest, RecommendedActionRules)
{
    using P = MessagePersonality;
    // The context starts with only personality and time set; every other field keeps its default
    // and so does not trigger the load, break or recovery rules.
    const auto make = [](P personality, Date now) {
        RecommendedActionContext context;
        context.personality = personality;
        context.now = now;
        return context;
    };
    // Converted to std::string so gtest prints readable text when an expectation fails.
    const auto line
        = [this](const RecommendedActionContext& context) { return m_engine.recommendedAction(context).toStdString(); };

    // Late beats everything, even an overloaded walk recommendation.
    RecommendedActionContext late = make(P::coach, at(23, 0));
    late.level = CognitiveLoadLevel::overloaded;
    late.minutesSinceBreak = 300;
    late.recommendedRecovery = RecoveryType::walk;
    EXPECT_EQ(line(late), "It's late — start closing the loop for tonight.");
    late.personality = P::stoic;
    late.now = at(3, 0);
    // 03:00 also counts as late, and the stoic personality gets its own night line.
    EXPECT_EQ(line(late), "Night work borrows from morning clarity.");

    RecommendedActionContext evening = make(P::friend_, at(19, 0));
    evening.focusTodaySeconds = 4 * 3600;
    // Exactly four hours of focus today in the evening gives the carried-a-lot line; one second
    // less does not, and the line falls through to a general evening one.
    EXPECT_EQ(line(evening), "You've carried a lot today. Rest when you're ready.");
    evening.focusTodaySeconds = 4 * 3600 - 1;
    evening.personality = P::scientist;
    EXPECT_EQ(line(evening), "Periodic pauses support sustained attention.");

    // Strained long after the last break; 120 minutes scaled to 102 under strict.
    RecommendedActionContext strained = make(P::scientist, at(10, 0));
    strained.sensitivity = SensitivityPreset::strict;
    strained.level = CognitiveLoadLevel::fatigued;
    strained.recommendedRecovery = RecoveryType::walk;
    strained.minutesSinceBreak = 102.5;
    // Under strict, the scaled limit is 102 minutes; 102.5 is past it, so the fatigued case gets a
    // reconnect line ahead of the walk recommendation.
    EXPECT_EQ(line(strained), "Take a moment to reconnect.");
    strained.personality = P::stoic;
    EXPECT_EQ(line(strained), "Maybe it's time to reconnect.");
    strained.minutesSinceBreak = 102;
    // At exactly 102 the strained rule does not fire, so the line comes from the walk
    // recommendation instead.
    EXPECT_EQ(line(strained), "A short walk. Then return.");

    // With no load, break or recovery fields set, the line depends on the hour: 09:00, 14:00 and
    // 18:00 each give a different calm line.
    RecommendedActionContext calm = make(P::coach, at(9, 0));
    EXPECT_EQ(line(calm), "A calm start. Pace yourself gently.");
    calm.now = at(14, 0);
    EXPECT_EQ(line(calm), "Stay with yourself as the day unfolds.");
    calm.now = at(18, 0);
    EXPECT_EQ(line(calm), "Take a breath when you're ready.");
    calm.personality = P::friend_;
    EXPECT_EQ(line(calm), "You're here. Don't forget to check in with yourself.");
    // A 30-minute current session replaces the friend's check-in line with the general one.
    calm.currentSessionSeconds = 30 * 60;
    EXPECT_EQ(line(calm), "Take a breath when you're ready.");
    // Six hours of focus today at 10:00 outranks the morning calm line.
    calm.focusTodaySeconds = 6 * 3600;
    calm.now = at(10, 0);
    EXPECT_EQ(line(calm), "You've been with yourself for a long while today.");

    RecommendedActionContext recovery = make(P::coach, at(10, 0));
    const struct {
        RecoveryType type;
        P personality;
        const char* expected;
    } byType[] = {
        { RecoveryType::walk, P::friend_, "A walk might help you reconnect." },
        { RecoveryType::run, P::coach, "A run might be exactly what you need." },
        { RecoveryType::run, P::stoic, "Go run. Then return." },
        { RecoveryType::stretch, P::stoic, "Stretch gently. Unfold your body." },
        { RecoveryType::hydration, P::coach, "Take a moment to hydrate." },
        { RecoveryType::eyes, P::scientist, "Look far. Soften your gaze." },
        { RecoveryType::breathe, P::friend_, "Slow breath. Clear mind." },
    };
    // One context is reused across the loop; each case sets both type and personality, so nothing
    // from the previous case leaks in.
    for (const auto& c : byType) {
        recovery.recommendedRecovery = c.type;
        recovery.personality = c.personality;
        EXPECT_EQ(line(recovery), c.expected);
    }
}
