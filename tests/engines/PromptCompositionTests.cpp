/*
 * Checks how RecoveryTriggerEngine turns a level, a usage snapshot, a personality, a load level
 * and the previous copy key into a PromptComposition, and how its AppAwareMessagingEngine picks
 * variants and formats stat lines. Each test builds an engine from the fixture. The fixture's
 * ScriptedRandom decides which variant is drawn and records how many candidates each draw offered,
 * while the manual clock and fixed time zone pin the hour that some generic texts depend on.
 * Expected app-aware text is rebuilt from the default copy tables by plain placeholder
 * replacement, so most expectations follow the tables rather than hard-coding strings.
 */
#include "engines/PromptCopyTables.h"
#include "engines/RecoveryTriggerEngine.h"
#include "model/L10n.h"
#include "support/ManualClock.h"
#include "support/TestEnvironment.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Level = RecoveryTriggerLevel;
using P = MessagePersonality;

// Hands out indices from a script and records how many candidates each draw had.
struct ScriptedRandom {
    // Indices to return in order; once the script runs out, every further draw returns 0.
    std::vector<std::size_t> picks;
    // Candidate count passed to each draw, in call order, so tests can see how many variants
    // remained after any exclusion.
    std::vector<std::size_t> counts;
    std::size_t next { 0 };

    // The callable captures this, so it reads whatever picks and next hold at draw time; tests
    // assign a new script into the same member, which keeps an engine built earlier drawing from
    // the updated script.
    AppAwareMessagingEngine::RandomIndex function()
    {
        return [this](std::size_t count) {
            counts.push_back(count);
            const std::size_t pick = next < picks.size() ? picks[next] : 0;
            ++next;
            // The pick wraps modulo the candidate count, so a scripted 7 with 5 candidates yields
            // index 2.
            return pick % count;
        };
    }
};

class PromptCompositionTest : public ::testing::Test {
protected:
    // Reset before every test because the literal expectations are English and the stat line test
    // leaves the German locale set.
    void SetUp() override { L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    RecoveryTriggerEngine engine()
    {
        // A new engine per call, each sharing the fixture's scripted generator and clock.
        return RecoveryTriggerEngine(AppAwareMessagingEngine(m_random.function()), m_clock);
    }

    // Dwell and session are seconds; a dwell of 2400 is rendered as 40 minutes in the copy.
    static PromptUsage usage(const QString& bundleID, const QString& name, double dwell, double session)
    {
        PromptUsage result;
        result.primaryApp = PromptPrimaryApp { bundleID, name, dwell };
        result.sessionDuration = session;
        return result;
    }

    // Fixes the zone that local clock times are read in, so hour-dependent text does not vary with
    // the host's zone.
    ScopedTimeZone m_zone { "Europe/Berlin" };
    // Starts at hour 10 local time; only the generic-text test moves it.
    ManualClock m_clock { ManualClock::localDate(2026, 3, 12, 10, 0) };
    ScriptedRandom m_random;
};

}

TEST_F(PromptCompositionTest, DominantAppSpeaksThroughItsTable)
{
    // Walks every Xcode variant by scripting its index as the draw, so each one's title, body and
    // copy key are checked once.
    const auto& xcodeTable = PromptCopyTables::defaults("xcode");
    for (std::size_t index = 0; index < xcodeTable.size(); ++index) {
        SCOPED_TRACE(index);
        m_random = ScriptedRandom { { index }, {}, 0 };
        const PromptComposition prompt
            = engine().makePrompt(Level::light, usage("com.apple.dt.Xcode", "Xcode (Flatpak)", 2400, 3600), P::coach,
                CognitiveLoadLevel::focused, std::nullopt);
        const PromptCopyVariant& variant = xcodeTable[index];
        // The known app's own display name, not the entry's name, fills "{app}".
        EXPECT_EQ(prompt.title,
            QString(variant.title).replace("{app}", "Xcode").replace("{minutes}", "40").replace("{apps}", ""));
        EXPECT_EQ(prompt.message,
            QString(variant.body).replace("{app}", "Xcode").replace("{minutes}", "40").replace("{apps}", ""));
        // The copy key is the rotation key plus the drawn index, the same form later passed back
        // as the previous key.
        EXPECT_EQ(prompt.copyKey, QStringLiteral("xcode:%1").arg(index));
    }
    // Pins the first variant's final wording literally, so a change to the table text itself is
    // also caught.
    m_random = ScriptedRandom { { 0 }, {}, 0 };
    const PromptComposition first = engine().makePrompt(Level::light, usage("com.apple.dt.Xcode", "Xcode", 2400, 3600),
        P::coach, CognitiveLoadLevel::focused, std::nullopt);
    EXPECT_EQ(first.title, "Build succeeded. You should too.");
    EXPECT_EQ(first.message, QString::fromUtf8("40 minutes in Xcode — take a break before the next compile."));
}

TEST_F(PromptCompositionTest, ContextOfThePrimaryApp)
{
    const struct {
        const char* bundleID;
        const char* name;
        const char* rotationKey;
        const char* tableKey;
        const char* app;
    } cases[] = {
        { "com.google.Chrome", "Google Chrome", "browser", "browser", "Chrome" },
        { "com.vivaldi.Vivaldi", "Vivaldi", "browser", "browser", "Vivaldi" },
        { "com.google.Chrome.app.Default", "Google Meet", "browser", "browser", "Google Meet" },
        { "com.ulyssesapp.mac", "Ulysses", "deepWork", "deep_work", "Ulysses" },
        { "com.framer.Desktop", "Framer", "design", "design", "Framer" },
        { "org.example.Editor", "Editor", "generic", "generic", "Editor" },
        { "com.microsoft.teams", "Microsoft Teams (classic)", "teams", "teams", "Teams" },
        { "com.exafunction.windsurf", "Windsurf", "windsurf", "windsurf", "Windsurf" },
    };
    // Each case maps a bundle ID and entry name to the rotation key used in copyKey, the table it
    // draws from and the name substituted for {app}: deepWork against deep_work shows those keys
    // can differ, Google Chrome shortens to Chrome, a Chrome app shortcut keeps its own name, and
    // an unknown bundle keeps its entry name under the generic table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleID);
        m_random = ScriptedRandom { { 0 }, {}, 0 };
        const PromptComposition prompt = engine().makePrompt(Level::recommended, usage(c.bundleID, c.name, 1200, 1800),
            P::friend_, CognitiveLoadLevel::focused, std::nullopt);
        const PromptCopyVariant& first = PromptCopyTables::defaults(c.tableKey).front();
        EXPECT_EQ(prompt.copyKey, QString::fromLatin1(c.rotationKey) + ":0");
        // 1200 s of dwell gives 20 minutes.
        EXPECT_EQ(prompt.message, QString(first.body).replace("{app}", c.app).replace("{minutes}", "20"));
    }
}

TEST_F(PromptCompositionTest, BelowTheThresholdFallsBackToGenericCopy)
{
    // Each case sits on one side of the rule the expectations imply: app-aware copy needs a dwell
    // of at least 300 s and at least 10 % of the session. 290 of 3600 fails both, 360 meets 10 %
    // of 3600 exactly, 299 of 2400 misses the floor although 10 % is only 240, and 599 of 6000
    // clears the floor but misses 600.
    const struct {
        double dwell;
        double session;
        bool appAware;
    } cases[] = {
        { 290, 3600, false },
        { 360, 3600, true },
        { 299, 2400, false }, // 300 s is the floor
        { 300, 2400, true },
        { 599, 6000, false }, // 10 % of the session is 600 s
        { 600, 6000, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwell);
        // The scripted generator keeps its default, so every draw returns 0; the previous key
        // generic:1 must not alter the fallback text.
        const PromptComposition prompt
            = engine().makePrompt(Level::light, usage("com.tinyspeck.slackmacgap", "Slack", c.dwell, c.session),
                P::coach, CognitiveLoadLevel::focused, QStringLiteral("generic:1"));
        EXPECT_EQ(prompt.copyKey.has_value(), c.appAware);
        if (!c.appAware) {
            // The fallback for a light coach prompt matches the generic text the next test expects
            // with no usage at all.
            EXPECT_EQ(prompt.title, "You've been focused for a while.");
            EXPECT_EQ(prompt.message, "Maybe stand up and stretch for a couple of minutes.");
        }
    }

    // No usage at all: generic copy, no stat line, no featured apps, no copy key.
    const PromptComposition empty
        = engine().makePrompt(Level::immersive, PromptUsage {}, P::stoic, CognitiveLoadLevel::overloaded, std::nullopt);
    // With an empty usage only title and message are set; the three remaining members are all
    // empty.
    EXPECT_EQ(empty,
        (PromptComposition {
            "Breathe. Stretch. Look around.", "Leave the desk. Return renewed.", std::nullopt, {}, std::nullopt }));
}

TEST_F(PromptCompositionTest, GenericTextsPerLevelAndPersonality)
{
    // One composer serves every case, yet the cases expect recommended coach text to change
    // between hour 10 and hour 14, so this composer must see each clock change made below.
    const RecoveryTriggerEngine composer = engine();
    // Under highPriority, fatigued load gives coach and scientist the same message, while
    // overloaded load gives each its own.
    const struct {
        Level level;
        P personality;
        CognitiveLoadLevel load;
        int hour;
        const char* title;
        const char* message;
    } cases[] = {
        { Level::light, P::scientist, CognitiveLoadLevel::focused, 10, "You've been focused for a while.",
            "Short pauses help sustain attention and ease physical strain." },
        { Level::light, P::friend_, CognitiveLoadLevel::focused, 10, "You've been focused for a while.",
            "You've been locked in. How about a small reset?" },
        { Level::light, P::stoic, CognitiveLoadLevel::focused, 10, "You've been focused for a while.",
            "A brief pause strengthens what comes next." },
        { Level::recommended, P::coach, CognitiveLoadLevel::focused, 14, "Take a moment to reconnect.",
            "You've been focused for a while. Movement might feel good." },
        { Level::recommended, P::coach, CognitiveLoadLevel::focused, 10, "Take a moment to reconnect.",
            "Maybe it's time to reconnect." },
        { Level::recommended, P::scientist, CognitiveLoadLevel::focused, 14, "Take a moment to reconnect.",
            "Sustained focus benefits from a short walk or stretch." },
        { Level::recommended, P::friend_, CognitiveLoadLevel::focused, 14, "Take a moment to reconnect.",
            "Your mind might appreciate a brief change of scene." },
        { Level::recommended, P::stoic, CognitiveLoadLevel::focused, 14, "Take a moment to reconnect.",
            "Step away briefly. Return with more space." },
        { Level::highPriority, P::coach, CognitiveLoadLevel::overloaded, 10, "Your mind has been working hard.",
            "You've been at it a long time. A real pause could help." },
        { Level::highPriority, P::coach, CognitiveLoadLevel::fatigued, 10, "Your mind has been working hard.",
            "Take a moment to reconnect before continuing." },
        { Level::highPriority, P::scientist, CognitiveLoadLevel::overloaded, 10, "Your mind has been working hard.",
            "Extended focus benefits from a longer recovery break." },
        { Level::highPriority, P::scientist, CognitiveLoadLevel::fatigued, 10, "Your mind has been working hard.",
            "Take a moment to reconnect before continuing." },
        { Level::highPriority, P::friend_, CognitiveLoadLevel::overloaded, 10, "Your mind has been working hard.",
            "You've been deep in it. Come back when you're ready." },
        { Level::highPriority, P::stoic, CognitiveLoadLevel::fatigued, 10, "Your mind has been working hard.",
            "Endurance without recovery is borrowed time." },
        { Level::immersive, P::coach, CognitiveLoadLevel::overloaded, 10, "Breathe. Stretch. Look around.",
            "You've been in deep focus for hours. Step outside if you can." },
        { Level::immersive, P::scientist, CognitiveLoadLevel::overloaded, 10, "Breathe. Stretch. Look around.",
            "Extended cognitive load calls for a longer recovery." },
        { Level::immersive, P::friend_, CognitiveLoadLevel::overloaded, 10, "Breathe. Stretch. Look around.",
            "You've been at this a long while. Give yourself real space." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Only the hour differs between cases; the day stays the same.
        m_clock.set(ManualClock::localDate(2026, 3, 12, c.hour, 0));
        const PromptComposition prompt
            = composer.makePrompt(c.level, PromptUsage {}, c.personality, c.load, std::nullopt);
        EXPECT_EQ(prompt.title, c.title);
        EXPECT_EQ(prompt.message, c.message);
    }
}

TEST_F(PromptCompositionTest, PreviousCopyKeyExcludesOnlyItsOwnVariant)
{
    const RecoveryTriggerEngine composer = engine();
    const AppAwareMessagingEngine& messaging = composer.appAwareMessagingEngine();
    // Six Slack variants; the draw counts below depend on that size.
    const auto slack = messaging.copyTable(PromptCopyContext::knownApp(KnownPromptApp::slack));
    ASSERT_EQ(slack.size(), 6u);

    QSet<QString> chosen;
    // Picks 0 to 4 cover the five candidates left once slack:2 is excluded; the expected set shows
    // indices past the excluded one shift up, so pick 2 yields slack:3.
    for (std::size_t pick = 0; pick < 5; ++pick) {
        m_random.picks = { pick };
        m_random.next = 0;
        chosen.insert(messaging.chooseVariant(slack, "slack", QStringLiteral("slack:2")).copyKey);
    }
    EXPECT_EQ(chosen, (QSet<QString> { "slack:0", "slack:1", "slack:3", "slack:4", "slack:5" }));
    // Every draw saw five candidates, so the excluded variant is removed before drawing rather
    // than rejected and redrawn.
    EXPECT_EQ(m_random.counts, (std::vector<std::size_t> { 5, 5, 5, 5, 5 }));

    // A key of another context excludes nothing, and neither does none.
    m_random.counts.clear();
    // teams:2 belongs to another rotation key, so all six variants stay candidates, as they do
    // with no previous key.
    const auto other = messaging.chooseVariant(slack, "slack", QStringLiteral("teams:2"));
    messaging.chooseVariant(slack, "slack", std::nullopt);
    EXPECT_EQ(m_random.counts, (std::vector<std::size_t> { 6, 6 }));
    // The variant returned must be the table entry at the index written in its own copy key.
    EXPECT_EQ(other.variant, slack[static_cast<std::size_t>(other.copyKey.section(':', 1).toInt())]);

    // A one-variant table that was just used is repeated rather than left empty.
    const std::vector<PromptCopyVariant> single { { "Only", "One" } };
    // Excluding the only variant would leave nothing to draw from, so the just-used key comes
    // back.
    EXPECT_EQ(messaging.chooseVariant(single, "solo", QStringLiteral("solo:0")).copyKey, "solo:0");

    // The system generator stays within the candidates.
    const AppAwareMessagingEngine systemRandom;
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(systemRandom.chooseVariant(slack, "slack", QStringLiteral("slack:2")).copyKey, "slack:2");
}

TEST_F(PromptCompositionTest, StatLines)
{
    const AppAwareMessagingEngine messaging;
    const PromptAppUsage xcode { "com.apple.dt.Xcode", "Xcode", 25 };
    const PromptAppUsage slack { "com.tinyspeck.slackmacgap", "Slack", 12 };
    const PromptAppUsage figma { "com.figma.Desktop", "Figma", 6 };

    // No apps gives no stat line, whatever the other arguments.
    EXPECT_EQ(messaging.statLine({}, 9, 3000), std::nullopt);
    // One app shows its minutes and name, plus the low-movement suffix when the second argument is
    // at least 5, as the 7, 5 and 4 cases show.
    EXPECT_EQ(messaging.statLine({ xcode }, 7, 3000), QString::fromUtf8("25 min in Xcode · little movement lately"));
    EXPECT_EQ(messaging.statLine({ xcode }, 5, 3000), QString::fromUtf8("25 min in Xcode · little movement lately"));
    EXPECT_EQ(messaging.statLine({ xcode }, 4, 3000), "25 min in Xcode");
    // Two or more apps switch to the Mostly form, joining names with commas and a final ampersand
    // and ignoring the movement argument; the minutes come from the session seconds, 3000 giving
    // 50.
    EXPECT_EQ(messaging.statLine({ xcode, slack }, 9, 3000), QString::fromUtf8("Mostly Xcode & Slack · 50 min deep"));
    // 3059.9 s is 50.998 minutes yet shows 50, so the minutes are truncated rather than rounded.
    EXPECT_EQ(messaging.statLine({ xcode, slack, figma }, 9, 3059.9),
        QString::fromUtf8("Mostly Xcode, Slack & Figma · 50 min deep"));
    // 20 s would truncate to 0 but shows 1 min, so the session minutes have a floor of 1.
    EXPECT_EQ(messaging.statLine({ xcode, slack }, 0, 20), QString::fromUtf8("Mostly Xcode & Slack · 1 min deep"));

    // The stat line and the featured apps travel with a prompt of either kind.
    PromptUsage withApps = usage("com.apple.dt.Xcode", "Xcode", 1500, 3000);
    withApps.featuredApps = { xcode, slack };
    withApps.minutesSinceActivity = 8;
    const PromptComposition prompt
        = engine().makePrompt(Level::light, withApps, P::coach, CognitiveLoadLevel::focused, std::nullopt);
    EXPECT_EQ(prompt.featuredApps, withApps.featuredApps);
    EXPECT_EQ(prompt.statLine, QString::fromUtf8("Mostly Xcode & Slack · 50 min deep"));

    // Formats come from the translation table when it has them.
    L10n::setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(messaging.statLine({ xcode }, 7, 3000), QString::fromUtf8("25 Min. in Xcode · kaum Bewegung"));
    // The multi-app format still comes out in English under German, so a format absent from the
    // translation table falls back to the English default.
    EXPECT_EQ(messaging.statLine({ xcode, slack }, 7, 3000), QString::fromUtf8("Mostly Xcode & Slack · 50 min deep"));
}

TEST_F(PromptCompositionTest, AppNamesAreInsertedLiterally)
{
    // A name that looks like markup, a placeholder or a format argument must come out exactly as it went in.
    const QString hostile = QStringLiteral("<b>{minutes}</b> {app} %2 %1 {apps} {");
    const AppAwareMessagingEngine messaging;

    // Placeholders are filled in one pass with app, minutes and apps in that order: substituted
    // text is never scanned again, the unknown {other} stays, and the unterminated {app at the end
    // is left as written.
    EXPECT_EQ(AppAwareMessagingEngine::fillPlaceholders(
                  "{app} · {app} for {minutes} with {apps} {other} {app", { hostile, "12", "A & B" }),
        hostile + " · " + hostile + " for 12 with A & B {other} {app");

    m_random = ScriptedRandom { { 2 }, {}, 0 }; // generic variant 3: "{app} had you for {minutes} min. ..."
    // An unknown bundle draws from the generic table, and 900 s of dwell gives 15 minutes.
    PromptUsage hostileUsage = usage("org.example.Hostile", hostile, 900, 1800);
    hostileUsage.featuredApps = { { "org.example.Hostile", hostile, 15 } };
    const PromptComposition prompt
        = engine().makePrompt(Level::light, hostileUsage, P::coach, CognitiveLoadLevel::focused, std::nullopt);
    EXPECT_EQ(prompt.copyKey, "generic:2");
    EXPECT_EQ(PromptCopyTables::defaults("generic")[2].body, "{app} had you for {minutes} min. Stand up and stretch.");
    EXPECT_EQ(prompt.message, hostile + " had you for 15 min. Stand up and stretch.");

    // The single-app stat line keeps the name verbatim too; 9 minutes since activity adds the
    // suffix.
    EXPECT_EQ(messaging.statLine({ { "a", hostile, 3 } }, 9, 600),
        "3 min in " + hostile + QString::fromUtf8(" · little movement lately"));
    // The two-field initializers leave each app's minutes at their default; names such as %2 and
    // %1 are not treated as format arguments, and 600 s of session gives 10 min.
    EXPECT_EQ(messaging.statLine({ { "a", "%2" }, { "b", "%1" } }, 0, 600),
        QString::fromUtf8("Mostly %2 & %1 · 10 min deep"));
}
