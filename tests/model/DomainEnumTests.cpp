/*
 * Pins the enum vocabulary of the domain model: the string or integer raw values each enum stores,
 * strict case-sensitive parsing, case listings in declaration order, JSON encoding with typed
 * decoding errors, and hashing. It also covers the helpers of single enums: the lenient reading of
 * stored CriticalAlertSound names, minute scaling by SensitivityPreset, and random stretch choice
 * through an injected or system index source. The text tests build a table of key, English default
 * and accessor, then call each accessor under three locales set through ScopedLocale. Under
 * English an accessor must give its default, under the key-echo table its own key, and under
 * French the English default for every key except one. Compile-time checks fix which enums list
 * their cases or can be coded.
 */
#include "model/AppCategory.h"
#include "model/CognitiveLoadLevel.h"
#include "model/CriticalAlertSound.h"
#include "model/FocusSessionState.h"
#include "model/L10n.h"
#include "model/MessagePersonality.h"
#include "model/RecoveryTriggerLevel.h"
#include "model/RecoveryType.h"
#include "model/ReflectionOutcome.h"
#include "model/SensitivityPreset.h"
#include "model/StretchRoutine.h"
#include "support/DomainPrinters.h"
#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

// Every test here reads texts; each starts and ends in English so that a failure cannot leak a locale.
class ScopedLocale {
public:
    // Sets the locale only for the enclosing block; scopes cannot be nested usefully, because an
    // inner destructor returns to English and not to the outer locale.
    explicit ScopedLocale(const QLocale& locale) { L10n::setLocale(locale); }
    ~ScopedLocale() { L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// The test table :/i18n/eo.json maps every domain text key to itself, so a lookup under that locale shows
// which key an accessor asked for.
const QLocale keyEchoLocale(QLocale::Esperanto);

// Checks both directions for each pair: rawValue must give the exact text and fromRawValue must
// map that text back to the same case, so a rename on either side fails.
template<typename E> void expectRawValues(std::initializer_list<std::pair<E, const char*>> expected)
{
    for (const auto& [value, raw] : expected) {
        // Labels any failure with the raw text, so the failing pair can be told apart inside the
        // loop.
        SCOPED_TRACE(raw);
        EXPECT_EQ(rawValue(value), QString::fromLatin1(raw));
        EXPECT_EQ(fromRawValue<E>(QString::fromLatin1(raw)), value);
    }
}

}

// Capabilities are part of the vocabulary other code relies on; these fail to compile-time-check early.
static_assert(CaseListingEnum<CognitiveLoadLevel> && CaseListingEnum<RecoveryTriggerLevel>);
// Case listing and coding are separate capabilities: AppCategory can be coded but cannot list its
// cases, and FocusSessionState has neither, though both still get raw values checked below.
static_assert(!CaseListingEnum<AppCategory> && !CaseListingEnum<FocusSessionState>);
static_assert(CodableEnum<AppCategory> && CodableEnum<StretchRoutine> && CodableEnum<ReflectionOutcome>);
static_assert(!CodableEnum<FocusSessionState> && !CodableEnum<RecoveryTriggerLevel>);
// RecoveryTriggerLevel codes start at one, so code zero parses to nothing, as
// TriggerLevelCodesStartAtOne checks.
static_assert(int(RecoveryTriggerLevel::light) == 1 && int(RecoveryTriggerLevel::immersive) == 4);

TEST(DomainEnumTest, RawValuesAreTheCaseNames)
{
    // Each raw value equals its enumerator name except friend_, which stores friend because friend
    // is a C++ keyword and cannot name an enumerator.
    expectRawValues<CognitiveLoadLevel>(
        { { CognitiveLoadLevel::fresh, "fresh" }, { CognitiveLoadLevel::focused, "focused" },
            { CognitiveLoadLevel::fatigued, "fatigued" }, { CognitiveLoadLevel::overloaded, "overloaded" } });
    expectRawValues<RecoveryType>({ { RecoveryType::walk, "walk" }, { RecoveryType::run, "run" },
        { RecoveryType::stretch, "stretch" }, { RecoveryType::hydration, "hydration" }, { RecoveryType::eyes, "eyes" },
        { RecoveryType::breathe, "breathe" } });
    expectRawValues<SensitivityPreset>({ { SensitivityPreset::gentle, "gentle" },
        { SensitivityPreset::balanced, "balanced" }, { SensitivityPreset::strict, "strict" } });
    expectRawValues<MessagePersonality>(
        { { MessagePersonality::coach, "coach" }, { MessagePersonality::scientist, "scientist" },
            { MessagePersonality::friend_, "friend" }, { MessagePersonality::stoic, "stoic" } });
    expectRawValues<CriticalAlertSound>({ { CriticalAlertSound::clearBell, "clearBell" },
        { CriticalAlertSound::triTone, "triTone" }, { CriticalAlertSound::uiBeep, "uiBeep" },
        { CriticalAlertSound::achievement, "achievement" }, { CriticalAlertSound::softMelody, "softMelody" } });
    expectRawValues<StretchRoutine>(
        { { StretchRoutine::shouldersNeck, "shouldersNeck" }, { StretchRoutine::upperBodyReach, "upperBodyReach" },
            { StretchRoutine::hipsBack, "hipsBack" }, { StretchRoutine::deskWristsChest, "deskWristsChest" },
            { StretchRoutine::sideBody, "sideBody" }, { StretchRoutine::standingReset, "standingReset" } });
    expectRawValues<AppCategory>(
        { { AppCategory::deepWork, "deepWork" }, { AppCategory::communication, "communication" },
            { AppCategory::meeting, "meeting" }, { AppCategory::design, "design" } });
    expectRawValues<ReflectionOutcome>({ { ReflectionOutcome::better, "better" }, { ReflectionOutcome::same, "same" },
        { ReflectionOutcome::worse, "worse" } });
    // FocusSessionState still has string raw values even though it is neither codable nor able to
    // list its cases.
    expectRawValues<FocusSessionState>({ { FocusSessionState::inactive, "inactive" },
        { FocusSessionState::warmingUp, "warmingUp" }, { FocusSessionState::active, "active" },
        { FocusSessionState::idle, "idle" }, { FocusSessionState::paused, "paused" } });
}

TEST(DomainEnumTest, ParsingIsExactAndCaseSensitive)
{
    // fromRawValue accepts a UTF-16 literal, a narrow literal and a QStringView alike.
    EXPECT_EQ(fromRawValue<CognitiveLoadLevel>(u"fresh"), CognitiveLoadLevel::fresh);
    EXPECT_EQ(fromRawValue<AppCategory>("deepWork"), AppCategory::deepWork);
    EXPECT_EQ(fromRawValue<FocusSessionState>(QStringView(u"warmingUp")), FocusSessionState::warmingUp);

    // The rejected texts cover changed case, a leading or trailing space, snake_case spellings,
    // the enumerator spelling friend_ instead of its raw value, an empty string and a null
    // QString.
    const QString rejected[]
        = { "Fresh", "FRESH", " fresh", "fresh ", "deep_work", "DeepWork", "warming_up", "friend_", "", QString() };
    for (const QString& text : rejected) {
        SCOPED_TRACE(text.toStdString());
        // Trying every text on four enums shows that no parser trims, folds case, or treats an
        // empty or null string as a default case.
        EXPECT_FALSE(fromRawValue<CognitiveLoadLevel>(text).has_value());
        EXPECT_FALSE(fromRawValue<AppCategory>(text).has_value());
        EXPECT_FALSE(fromRawValue<FocusSessionState>(text).has_value());
        EXPECT_FALSE(fromRawValue<MessagePersonality>(text).has_value());
    }
}

TEST(DomainEnumTest, TriggerLevelCodesStartAtOne)
{
    struct Case {
        qint64 raw;
        std::optional<RecoveryTriggerLevel> expected;
    };
    // Valid codes are exactly 1 through 4; 0, negative codes and 5 must all give nullopt.
    const Case cases[] = {
        { 1, RecoveryTriggerLevel::light },
        { 2, RecoveryTriggerLevel::recommended },
        { 3, RecoveryTriggerLevel::highPriority },
        { 4, RecoveryTriggerLevel::immersive },
        { 0, std::nullopt },
        { -1, std::nullopt },
        { 5, std::nullopt },
        // Would wrap to 1 if the code were narrowed to int before the comparison.
        { (qint64(1) << 32) + 1, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(fromRawValue<RecoveryTriggerLevel>(c.raw), c.expected);
    }
    // For this enum rawValue returns the integer code, not a string.
    EXPECT_EQ(rawValue(RecoveryTriggerLevel::light), 1);
    EXPECT_EQ(rawValue(RecoveryTriggerLevel::immersive), 4);
}

TEST(DomainEnumTest, AllCasesFollowDeclarationOrder)
{
    // allCases returns a std::array in declaration order, so comparing it with an array literal
    // fixes both the order and the count.
    EXPECT_EQ(allCases<CognitiveLoadLevel>(),
        (std::array { CognitiveLoadLevel::fresh, CognitiveLoadLevel::focused, CognitiveLoadLevel::fatigued,
            CognitiveLoadLevel::overloaded }));
    EXPECT_EQ(allCases<RecoveryTriggerLevel>(),
        (std::array { RecoveryTriggerLevel::light, RecoveryTriggerLevel::recommended,
            RecoveryTriggerLevel::highPriority, RecoveryTriggerLevel::immersive }));
    EXPECT_EQ(allCases<SensitivityPreset>(),
        (std::array { SensitivityPreset::gentle, SensitivityPreset::balanced, SensitivityPreset::strict }));
    // For the remaining enums only the number of cases is pinned here.
    EXPECT_EQ(allCases<RecoveryType>().size(), 6u);
    EXPECT_EQ(allCases<MessagePersonality>().size(), 4u);
    EXPECT_EQ(allCases<CriticalAlertSound>().size(), 5u);
    EXPECT_EQ(allCases<StretchRoutine>().size(), 6u);
    EXPECT_EQ(allCases<ReflectionOutcome>().size(), 3u);
}

TEST(DomainEnumTest, JsonFormIsTheRawValueAndDecodingIsStrict)
{
    // Encoding writes the raw value as a JSON string, so friend_ becomes friend.
    EXPECT_EQ(toJsonValue(AppCategory::deepWork), QJsonValue(QStringLiteral("deepWork")));
    EXPECT_EQ(toJsonValue(MessagePersonality::friend_), QJsonValue(QStringLiteral("friend")));

    // A successful result converts to true and dereferences to the case; a failed one exposes
    // error() instead.
    const auto design = fromJsonValue<AppCategory>(QJsonValue(QStringLiteral("design")));
    ASSERT_TRUE(design);
    EXPECT_EQ(*design, AppCategory::design);

    struct Case {
        QJsonValue json;
        DecodingError::Kind kind;
    };
    // Failures are sorted by JSON type: a string that is no raw value is dataCorrupted, a number
    // or bool is typeMismatch, and null is valueNotFound.
    const Case failures[] = {
        { QJsonValue(QStringLiteral("Design")), DecodingError::Kind::dataCorrupted },
        { QJsonValue(QStringLiteral("")), DecodingError::Kind::dataCorrupted },
        { QJsonValue(3), DecodingError::Kind::typeMismatch },
        { QJsonValue(true), DecodingError::Kind::typeMismatch },
        { QJsonValue(QJsonValue::Null), DecodingError::Kind::valueNotFound },
    };
    for (const Case& c : failures) {
        // The value is wrapped in a one-element array because QJsonDocument only serialises an
        // array or an object, which gives a readable trace such as [3].
        SCOPED_TRACE(QJsonDocument(QJsonArray { c.json }).toJson(QJsonDocument::Compact).toStdString());
        const auto decoded = fromJsonValue<AppCategory>(c.json, QStringLiteral("[0].category"));
        // ASSERT_FALSE ends the test before error() would be read on a successful result.
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        // The coding path passed in must reach the error unchanged, so callers can report where in
        // the document decoding failed.
        EXPECT_EQ(decoded.error().codingPath, QStringLiteral("[0].category"));
    }
}

TEST(DomainEnumTest, CasesWorkAsHashKeys)
{
    // qHash and operator== must let QSet merge the repeated walk while keeping all six distinct
    // cases, so the size stays at 6.
    QSet<RecoveryType> types;
    for (RecoveryType type : allCases<RecoveryType>())
        types.insert(type);
    types.insert(RecoveryType::walk);
    EXPECT_EQ(types.size(), 6);

    QHash<RecoveryTriggerLevel, int> counts;
    // operator[] default-constructs a missing int as 0, so adding 2 and then 1 gives 3.
    counts[RecoveryTriggerLevel::immersive] += 2;
    counts[RecoveryTriggerLevel::immersive] += 1;
    EXPECT_EQ(counts.value(RecoveryTriggerLevel::immersive), 3);
    // With the same case and seed, qHash must return the same value on every call.
    EXPECT_EQ(qHash(FocusSessionState::idle, 7), qHash(FocusSessionState::idle, 7));
}

TEST(CriticalAlertSoundTest, StoredNamesAlwaysYieldASound)
{
    struct Case {
        QString stored;
        CriticalAlertSound expected;
    };
    // criticalAlertSoundFromStoredRawValue never fails: current raw values map to themselves, each
    // listed alternative name maps to its matching sound, and every other text falls back to
    // clearBell.
    const Case cases[] = {
        { "clearBell", CriticalAlertSound::clearBell },
        { "triTone", CriticalAlertSound::triTone },
        { "uiBeep", CriticalAlertSound::uiBeep },
        { "achievement", CriticalAlertSound::achievement },
        { "softMelody", CriticalAlertSound::softMelody },
        // Names written by older versions.
        { "brightBell", CriticalAlertSound::clearBell },
        { "aeroceTriTone", CriticalAlertSound::triTone },
        { "sineBeep", CriticalAlertSound::uiBeep },
        { "gameMenuAchievement", CriticalAlertSound::achievement },
        { "softAppMelody", CriticalAlertSound::softMelody },
        // Anything else, including old system sound names and near misses, is the default.
        { "basso", CriticalAlertSound::clearBell },
        { "sosumi", CriticalAlertSound::clearBell },
        { "funk", CriticalAlertSound::clearBell },
        { "hero", CriticalAlertSound::clearBell },
        { "morse", CriticalAlertSound::clearBell },
        { "submarine", CriticalAlertSound::clearBell },
        { "SoftMelody", CriticalAlertSound::clearBell },
        { "Achievement", CriticalAlertSound::clearBell },
        { "SineBeep", CriticalAlertSound::clearBell },
        { "", CriticalAlertSound::clearBell },
        { QString(), CriticalAlertSound::clearBell },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Near misses such as SoftMelody show that the alternative names are matched as exactly as
        // the strict parse.
        EXPECT_EQ(criticalAlertSoundFromStoredRawValue(c.stored), c.expected);
    }
    // The strict parse knows nothing of the older names.
    EXPECT_FALSE(fromRawValue<CriticalAlertSound>(u"softAppMelody").has_value());
}

TEST(SensitivityPresetTest, ScaledMinutesRoundHalfAwayFromZeroWithAFloorOfOne)
{
    struct Case {
        SensitivityPreset preset;
        int minutes;
        int expected;
    };
    // Reference values worked by hand from the scales 1.2, 1.0 and 0.85.
    const Case cases[] = {
        { SensitivityPreset::gentle, 45, 54 },
        { SensitivityPreset::balanced, 45, 45 },
        { SensitivityPreset::strict, 45, 38 }, // 38.25
        { SensitivityPreset::strict, 30, 26 }, // 25.5 rounds up
        { SensitivityPreset::strict, 90, 77 }, // 76.5 rounds up
        { SensitivityPreset::strict, 10, 9 }, // 8.5 rounds up
        { SensitivityPreset::gentle, 120, 144 },
        { SensitivityPreset::gentle, 5, 6 },
        { SensitivityPreset::gentle, 1, 1 }, // 1.2
        { SensitivityPreset::strict, 1, 1 }, // 0.85 rounds to 1
        { SensitivityPreset::gentle, 0, 1 },
        { SensitivityPreset::balanced, 0, 1 },
        { SensitivityPreset::strict, 0, 1 },
        { SensitivityPreset::balanced, -5, 1 },
        { SensitivityPreset::gentle, INT_MIN, 1 },
        { SensitivityPreset::gentle, INT_MAX, INT_MAX },
    };
    // Expected results are minutes times the scale, rounded half away from zero and raised to at
    // least 1: strict 30 gives 25.5 and becomes 26, strict 1 gives 0.85 and becomes 1, and zero,
    // -5 and INT_MIN all become 1. INT_MAX times 1.2 does not fit in an int, and the expected
    // INT_MAX means the result must also be capped at the top.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.preset).toStdString() << " " << c.minutes);
        EXPECT_EQ(scaledMinutes(c.preset, c.minutes), c.expected);
    }
    // The rounding cases above depend on exactly these three factors, so changing a scale means
    // reworking them.
    EXPECT_DOUBLE_EQ(durationScale(SensitivityPreset::gentle), 1.2);
    EXPECT_DOUBLE_EQ(durationScale(SensitivityPreset::balanced), 1.0);
    EXPECT_DOUBLE_EQ(durationScale(SensitivityPreset::strict), 0.85);
}

TEST(StretchRoutineTest, RandomChoiceSkipsTheExcludedRoutine)
{
    // The injected source answers every index in turn, so each reachable routine shows up once.
    auto drawAll = [](std::optional<QAnyStringView> excluding) {
        std::vector<StretchRoutine> drawn;
        std::size_t offered = 0;
        // Each draw answers with index pick, and the loop stops after the last index the source
        // was offered, so one pass collects every routine that can be chosen.
        for (std::size_t pick = 0;; ++pick) {
            // The source is passed the number of routines left after the exclusion and returns an
            // index into them, so the collected order shows the order of that candidate list.
            const StretchRoutine routine = randomStretchRoutine(excluding, [&](std::size_t count) {
                offered = count;
                return pick;
            });
            drawn.push_back(routine);
            // offered is set inside the call just made; with sideBody excluded it is 5, so picks 0
            // to 4 run and the loop stops after pick 4.
            if (pick + 1 >= offered)
                break;
        }
        return drawn;
    };

    // Excluding sideBody removes only that routine and keeps the other five in declaration order.
    const auto withoutSideBody = drawAll(QStringLiteral("sideBody"));
    EXPECT_EQ(withoutSideBody,
        (std::vector { StretchRoutine::shouldersNeck, StretchRoutine::upperBodyReach, StretchRoutine::hipsBack,
            StretchRoutine::deskWristsChest, StretchRoutine::standingReset }));

    const auto& routines = allCases<StretchRoutine>();
    const std::vector<StretchRoutine> all(routines.begin(), routines.end());
    EXPECT_EQ(drawAll(std::nullopt), all);
    // An exclusion that names no routine removes nothing, so all six are offered in declaration
    // order.
    EXPECT_EQ(drawAll(QStringLiteral("noSuchRoutine")), all);
    // Exclusion is as case-sensitive as parsing.
    EXPECT_EQ(drawAll(QStringLiteral("SideBody")), all);
}

TEST(StretchRoutineTest, SystemDrawStaysInRangeAndHonoursTheExclusion)
{
    std::set<StretchRoutine> seen;
    for (int i = 0; i < 500; ++i) {
        // Without an injected source the draw must still never return the excluded routine.
        const StretchRoutine routine = randomStretchRoutine(QStringLiteral("hipsBack"));
        EXPECT_NE(routine, StretchRoutine::hipsBack);
        seen.insert(routine);
    }
    // With 500 draws from 5 routines, missing one has a chance of about 5 * 0.8^500.
    EXPECT_EQ(seen.size(), 5u);

    for (int i = 0; i < 100; ++i) {
        // systemRandomIndex(count) must stay below count, so a count of 1 can only give 0.
        EXPECT_EQ(systemRandomIndex(1), 0u);
        EXPECT_LT(systemRandomIndex(6), 6u);
    }
}

namespace {

// One row of the text table: the L10n key the accessor must ask for, its English default as UTF-8,
// and a callable that produces the text.
struct TextCase {
    const char* key;
    const char* english;
    // A callable and not a stored string, so each locale check calls the accessor again and sees
    // that locale's text.
    std::function<QString()> text;
};

// The table holds one row for each domain accessor, and the test expects every accessor to read
// its text at call time, which the three locale checks rely on.
std::vector<TextCase> domainTexts()
{
    using SP = SensitivityPreset;
    using MP = MessagePersonality;
    using SR = StretchRoutine;
    // step captures the routine and index by value and defers the steps lookup until the row is
    // called; the table uses indices 0 to 2 for every routine.
    auto step = [](SR routine, int index) { return [=] { return steps(routine)[std::size_t(index)]; }; };
    // English defaults as the program's own vocabulary; "\u2014" marks the em dashes.
    return {
        { "cognitive_load.fresh", "Fresh", [] { return displayName(CognitiveLoadLevel::fresh); } },
        { "cognitive_load.focused", "Focused", [] { return displayName(CognitiveLoadLevel::focused); } },
        { "cognitive_load.fatigued", "Fatigued", [] { return displayName(CognitiveLoadLevel::fatigued); } },
        { "cognitive_load.overloaded", "Overloaded", [] { return displayName(CognitiveLoadLevel::overloaded); } },
        { "recovery_type.walk", "Walk", [] { return displayName(RecoveryType::walk); } },
        { "recovery_type.run", "Run", [] { return displayName(RecoveryType::run); } },
        { "recovery_type.stretch", "Stretch", [] { return displayName(RecoveryType::stretch); } },
        { "recovery_type.hydration", "Hydration", [] { return displayName(RecoveryType::hydration); } },
        { "recovery_type.eyes", "Eyes", [] { return displayName(RecoveryType::eyes); } },
        { "recovery_type.breathe", "Breathe", [] { return displayName(RecoveryType::breathe); } },
        { "recovery_type.walk.duration_label", "10 min", [] { return durationLabel(RecoveryType::walk); } },
        { "recovery_type.run.duration_label", "25 min", [] { return durationLabel(RecoveryType::run); } },
        { "recovery_type.stretch.duration_label", "3 min", [] { return durationLabel(RecoveryType::stretch); } },
        { "recovery_type.hydration.duration_label", "1 min", [] { return durationLabel(RecoveryType::hydration); } },
        { "recovery_type.eyes.duration_label", "20 sec", [] { return durationLabel(RecoveryType::eyes); } },
        { "recovery_type.breathe.duration_label", "2 min", [] { return durationLabel(RecoveryType::breathe); } },
        { "sensitivity_preset.gentle", "Gentle", [] { return displayName(SP::gentle); } },
        { "sensitivity_preset.balanced", "Balanced", [] { return displayName(SP::balanced); } },
        { "sensitivity_preset.strict", "Strict", [] { return displayName(SP::strict); } },
        { "sensitivity_preset.gentle.subtitle", "Trust me, nudge me less", [] { return subtitle(SP::gentle); } },
        { "sensitivity_preset.balanced.subtitle", "Default rhythm", [] { return subtitle(SP::balanced); } },
        { "sensitivity_preset.strict.subtitle", "Catch fatigue early", [] { return subtitle(SP::strict); } },
        { "sensitivity_preset.gentle.detail",
            "More runway before we nudge you \u2014 Fatigued and Overloaded show up only after longer stretches of "
            "focus.",
            [] { return detail(SP::gentle); } },
        { "sensitivity_preset.balanced.detail",
            "Default rhythm \u2014 we suggest a break once sustained focus starts to drain you.",
            [] { return detail(SP::balanced); } },
        { "sensitivity_preset.strict.detail",
            "We flag fatigue early \u2014 recovery prompts arrive while you still have energy left to bounce back.",
            [] { return detail(SP::strict); } },
        { "message_personality.coach", "Coach", [] { return displayName(MP::coach); } },
        { "message_personality.scientist", "Scientist", [] { return displayName(MP::scientist); } },
        { "message_personality.friend", "Friend", [] { return displayName(MP::friend_); } },
        { "message_personality.stoic", "Stoic", [] { return displayName(MP::stoic); } },
        { "message_personality.coach.subtitle", "Warm & encouraging", [] { return subtitle(MP::coach); } },
        { "message_personality.scientist.subtitle", "Calm & evidence-based", [] { return subtitle(MP::scientist); } },
        { "message_personality.friend.subtitle", "Gentle & familiar", [] { return subtitle(MP::friend_); } },
        { "message_personality.stoic.subtitle", "Quiet & reflective", [] { return subtitle(MP::stoic); } },
        { "message_personality.coach.preview", "Take a moment to reconnect.", [] { return previewLine(MP::coach); } },
        { "message_personality.scientist.preview", "A short pause supports sustained attention.",
            [] { return previewLine(MP::scientist); } },
        { "message_personality.friend.preview", "You've been focused for a while.",
            [] { return previewLine(MP::friend_); } },
        { "message_personality.stoic.preview", "Rest is part of the work.", [] { return previewLine(MP::stoic); } },
        { "critical_alert_sound.clear_bell", "Clear Bell", [] { return displayName(CriticalAlertSound::clearBell); } },
        { "critical_alert_sound.tri_tone", "Tri-Tone", [] { return displayName(CriticalAlertSound::triTone); } },
        { "critical_alert_sound.ui_beep", "UI Beep", [] { return displayName(CriticalAlertSound::uiBeep); } },
        { "critical_alert_sound.achievement", "Achievement",
            [] { return displayName(CriticalAlertSound::achievement); } },
        { "critical_alert_sound.soft_melody", "Soft Melody",
            [] { return displayName(CriticalAlertSound::softMelody); } },
        { "stretch_routine.shoulders_neck", "Shoulders & neck", [] { return displayName(SR::shouldersNeck); } },
        { "stretch_routine.shoulders_neck.step1", "Roll shoulders back slowly", step(SR::shouldersNeck, 0) },
        { "stretch_routine.shoulders_neck.step2", "Reach both arms overhead", step(SR::shouldersNeck, 1) },
        { "stretch_routine.shoulders_neck.step3", "Gentle neck tilt each side", step(SR::shouldersNeck, 2) },
        { "stretch_routine.upper_body_reach", "Upper body reach", [] { return displayName(SR::upperBodyReach); } },
        { "stretch_routine.upper_body_reach.step1", "Interlace fingers and press palms up",
            step(SR::upperBodyReach, 0) },
        { "stretch_routine.upper_body_reach.step2", "Open the chest, squeeze shoulder blades",
            step(SR::upperBodyReach, 1) },
        { "stretch_routine.upper_body_reach.step3", "Slow forward fold, hang for a breath",
            step(SR::upperBodyReach, 2) },
        { "stretch_routine.hips_back", "Hips & back", [] { return displayName(SR::hipsBack); } },
        { "stretch_routine.hips_back.step1", "Stand and gently twist left, then right", step(SR::hipsBack, 0) },
        { "stretch_routine.hips_back.step2", "Hip circles \u2014 three each direction", step(SR::hipsBack, 1) },
        { "stretch_routine.hips_back.step3", "Soft forward fold with bent knees", step(SR::hipsBack, 2) },
        { "stretch_routine.desk_wrists_chest", "Wrists & chest", [] { return displayName(SR::deskWristsChest); } },
        { "stretch_routine.desk_wrists_chest.step1", "Wrist circles, then reverse", step(SR::deskWristsChest, 0) },
        { "stretch_routine.desk_wrists_chest.step2", "Doorway chest stretch, 20 seconds",
            step(SR::deskWristsChest, 1) },
        { "stretch_routine.desk_wrists_chest.step3", "Shake out hands and fingers", step(SR::deskWristsChest, 2) },
        { "stretch_routine.side_body", "Side body", [] { return displayName(SR::sideBody); } },
        { "stretch_routine.side_body.step1", "Reach right arm up and lean left", step(SR::sideBody, 0) },
        { "stretch_routine.side_body.step2", "Switch sides and hold a breath", step(SR::sideBody, 1) },
        { "stretch_routine.side_body.step3", "Roll down through the spine slowly", step(SR::sideBody, 2) },
        { "stretch_routine.standing_reset", "Standing reset", [] { return displayName(SR::standingReset); } },
        { "stretch_routine.standing_reset.step1", "Stand up and plant both feet", step(SR::standingReset, 0) },
        { "stretch_routine.standing_reset.step2", "Sweep arms out and up with a deep breath",
            step(SR::standingReset, 1) },
        { "stretch_routine.standing_reset.step3", "Shake out arms and legs for 10 seconds",
            step(SR::standingReset, 2) },
        { "app_category.deep_work.session_verb", "Deep focus in", [] { return sessionVerb(AppCategory::deepWork); } },
        { "app_category.communication.session_verb", "Time in",
            [] { return sessionVerb(AppCategory::communication); } },
        { "app_category.meeting.session_verb", "Meeting in", [] { return sessionVerb(AppCategory::meeting); } },
        { "app_category.design.session_verb", "Designing in", [] { return sessionVerb(AppCategory::design); } },
        { "reflection_outcome.better", "Better", [] { return displayName(ReflectionOutcome::better); } },
        { "reflection_outcome.same", "Same", [] { return displayName(ReflectionOutcome::same); } },
        { "reflection_outcome.worse", "Worse", [] { return displayName(ReflectionOutcome::worse); } },
    };
}

}

TEST(DomainTextTest, EachTextUsesItsKeyAndFallsBackToEnglish)
{
    const std::vector<TextCase> texts = domainTexts();
    // The count guards the table: a new domain text needs a row here and a raised count together.
    ASSERT_EQ(texts.size(), 73u);
    for (const TextCase& text : texts) {
        SCOPED_TRACE(text.key);
        {
            ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
            // The English text must match the default exactly, including the em dashes decoded
            // from UTF-8.
            EXPECT_EQ(text.text(), QString::fromUtf8(text.english));
        }
        {
            ScopedLocale keys(keyEchoLocale);
            // Under the key-echo table the text equals its key, which shows that the accessor asks
            // for its own key and not a neighbour's.
            EXPECT_EQ(text.text(), QString::fromLatin1(text.key));
        }
        {
            // The French table overrides a single domain key; every other text keeps its English default.
            ScopedLocale french(QLocale(QLocale::French, QLocale::France));
            // cognitive_load.fresh is skipped because the French table translates it, as
            // TextsFollowALocaleChangeBetweenCalls checks.
            if (qstrcmp(text.key, "cognitive_load.fresh") != 0) {
                EXPECT_EQ(text.text(), QString::fromUtf8(text.english));
            }
        }
    }
}

TEST(DomainTextTest, TextsFollowALocaleChangeBetweenCalls)
{
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(displayName(CognitiveLoadLevel::fresh), QStringLiteral("Fresh"));
    // The locale changes mid-scope, and the next call must already read the French table, so
    // accessors cannot keep text from an earlier locale.
    L10n::setLocale(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(displayName(CognitiveLoadLevel::fresh), QStringLiteral("Frais"));
    // focused has no French entry and stays English.
    EXPECT_EQ(displayName(CognitiveLoadLevel::focused), QStringLiteral("Focused"));
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(displayName(CognitiveLoadLevel::fresh), QStringLiteral("Fresh"));
}

TEST(DomainTextTest, DetailsUseSpacedEmDashes)
{
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Each preset's detail must contain an em dash with a space on each side.
    for (SensitivityPreset preset : allCases<SensitivityPreset>())
        EXPECT_TRUE(detail(preset).contains(QStringView(u" \u2014 "))) << rawValue(preset).toStdString();
    // Index 3 of You've is the apostrophe, so the friend preview must use a plain ASCII quote, not
    // a typographic one.
    EXPECT_EQ(previewLine(MessagePersonality::friend_).at(3), QLatin1Char('\''));
}
