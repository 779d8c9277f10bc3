/*
 * Checks the core helpers the model builds on: Date arithmetic and its ISO 8601 round trip, a
 * ManualClock that moves only through advance, L10n lookups that follow the global locale, and
 * UserDefaults storage of typed values that a second instance reads back from the same file. The
 * L10n test changes process-wide locale state and resets it to US English before it ends. The
 * UserDefaults tests need their TempXdgDirs object alive for the whole test body, because every
 * path they use sits under its config home.
 */
#include "model/Date.h"
#include "model/L10n.h"
#include "model/UserDefaults.h"
#include "support/ManualClock.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(DateTest, ReferenceDateIsTwoThousandOneUtc)
{
    const Date reference = Date::fromReference(0);
    EXPECT_EQ(reference.toQDateTime().toUTC().toString(Qt::ISODate), QStringLiteral("2001-01-01T00:00:00Z"));
    // The test expects this Unix time to be the same instant as reference zero, so converting it
    // must give zero seconds after the reference date.
    EXPECT_DOUBLE_EQ(Date::fromUnix(978307200.0).secondsSinceReferenceDate, 0.0);
    // Adding seconds keeps the fraction, so 0 + 90.5 gives 90.5, and subtracting two Dates returns
    // a plain double of seconds.
    const Date later = reference + 90.5;
    EXPECT_DOUBLE_EQ(later - reference, 90.5);
    EXPECT_LT(reference, later);
}

TEST(DateTest, Iso8601RoundTripAndRejectsGarbage)
{
    // The quarter-second fraction makes the exact comparison fail if iso8601Utc or fromIso8601
    // drops sub-second precision.
    const Date date = Date::fromReference(123456789.25);
    const auto parsed = Date::fromIso8601(date.iso8601Utc());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_DOUBLE_EQ(parsed->secondsSinceReferenceDate, date.secondsSinceReferenceDate);
    EXPECT_FALSE(Date::fromIso8601(QStringLiteral("yesterday")).has_value());
}

TEST(ManualClockTest, MovesOnlyWhenTold)
{
    ManualClock clock(Date::fromReference(10));
    EXPECT_DOUBLE_EQ(clock.now().secondsSinceReferenceDate, 10);
    clock.advance(5);
    EXPECT_DOUBLE_EQ(clock.now().secondsSinceReferenceDate, 15);
}

TEST(L10nTest, FallsBackToEnglishAndUsesTheLocaleTable)
{
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(L10n::text("cognitive_load.fresh", "Fresh"), QStringLiteral("Fresh"));

    L10n::setLocale(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(L10n::text("cognitive_load.fresh", "Fresh"), QStringLiteral("Frais"));
    // A key the table lacks falls back to its English default.
    EXPECT_EQ(L10n::text("cognitive_load.focused", "Focused"), QStringLiteral("Focused"));
    // literal takes the English text itself as its key: Today has a French entry, while Yesterday
    // has none and comes back unchanged.
    EXPECT_EQ(L10n::literal("Today"), QStringLiteral("Aujourd'hui"));
    EXPECT_EQ(L10n::literal("Yesterday"), QStringLiteral("Yesterday"));

    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(UserDefaultsTest, TypedValuesRoundTrip)
{
    // dirs must outlive defaults, because the next assertion expects the standard store's file to
    // sit under dirs.configHome().
    TempXdgDirs dirs;
    UserDefaults& defaults = UserDefaults::standard();
    EXPECT_TRUE(defaults.path().startsWith(dirs.configHome() + "/com.sorvane.app/"));

    defaults.setBool("showInDockEnabled", false);
    defaults.setInteger("onboardingTourSavedStep", 3);
    defaults.setDouble("volume", 0.35);
    // The comma checks that a string holding a separator comes back as one whole value.
    defaults.setString("lastStretchRoutineID", "hipsBack, twice");
    defaults.setDate("lastUpdateCheck", Date::fromReference(1000.5));

    // A separate instance opened on the same path must see every value, so each setter must
    // already have reached the file and not only memory.
    UserDefaults reread(defaults.path());
    EXPECT_EQ(reread.boolValue("showInDockEnabled"), std::optional<bool>(false));
    EXPECT_EQ(reread.integerValue("onboardingTourSavedStep"), std::optional<qint64>(3));
    EXPECT_EQ(reread.doubleValue("volume"), std::optional<double>(0.35));
    EXPECT_EQ(reread.stringValue("lastStretchRoutineID"), std::optional<QString>("hipsBack, twice"));
    ASSERT_TRUE(reread.dateValue("lastUpdateCheck").has_value());
    EXPECT_DOUBLE_EQ(reread.dateValue("lastUpdateCheck")->secondsSinceReferenceDate, 1000.5);

    reread.remove("showInDockEnabled");
    EXPECT_FALSE(reread.contains("showInDockEnabled"));
    EXPECT_FALSE(reread.boolValue("showInDockEnabled").has_value());
}

TEST(UserDefaultsTest, MissingOrWrongTypeReadsAsAbsent)
{
    TempXdgDirs dirs;
    // Constructing with an explicit path bypasses standard() and gives this test a store of its
    // own.
    UserDefaults defaults(dirs.configHome() + "/defaults.ini");
    defaults.setString("flag", "yes");
    defaults.setString("count", "3.5x");
    defaults.setString("when", "not a date");

    // Typed getters return empty instead of coercing text that does not parse as their type, such
    // as yes for a bool or 3.5x for a number, while stringValue still returns the stored text.
    EXPECT_FALSE(defaults.boolValue("flag").has_value());
    EXPECT_FALSE(defaults.integerValue("count").has_value());
    EXPECT_FALSE(defaults.doubleValue("count").has_value());
    EXPECT_FALSE(defaults.dateValue("when").has_value());
    EXPECT_FALSE(defaults.boolValue("missing").has_value());
    EXPECT_EQ(defaults.stringValue("flag"), std::optional<QString>("yes"));
}
