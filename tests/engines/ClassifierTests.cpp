/*
 * Checks the work classifier's static tables, how it strips bundle IDs back to known keys, its
 * per-call decisions and the excursion state that carries between calls, plus the mapping from
 * desktop categories to store categories. The ClassifySequence fixture feeds timed steps into one
 * classifier, so each expected result depends on the steps before it. A FakeAppCategorySource
 * supplies store categories from a map each test fills and counts how often it is asked, which
 * lets a test show that some inputs never reach a lookup.
 */
#include "engines/AppCategorySource.h"
#include "engines/SmartWorkClassifier.h"

#include "support/DatePrinter.h"
#include "support/FakeAppCategorySource.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Category = std::optional<AppCategory>;

// Bundle IDs reused across tests; the unlisted one is treated as outside every table by the
// expectations below, which makes it the usual trigger for an excursion.
const QString xcode = QStringLiteral("com.apple.dt.Xcode");
const QString figma = QStringLiteral("com.figma.Desktop");
const QString spotify = QStringLiteral("com.spotify.client");
const QString unlisted = QStringLiteral("org.example.Unlisted");

// Table sizes are pinned by count, so adding or removing any built-in entry means updating these
// numbers; the four per-category counts add up to 21, so every known app has one of those four
// categories.
TEST(SmartWorkClassifier, TablesHoldTheirEntries)
{
    const auto& known = SmartWorkClassifier::knownWorkApps();
    EXPECT_EQ(known.size(), 21);
    QHash<AppCategory, int> perCategory;
    for (AppCategory category : known)
        ++perCategory[category];
    EXPECT_EQ(perCategory[AppCategory::deepWork], 11);
    EXPECT_EQ(perCategory[AppCategory::design], 5);
    EXPECT_EQ(perCategory[AppCategory::communication], 3);
    EXPECT_EQ(perCategory[AppCategory::meeting], 2);
    // Web-app IDs are keys in their own right and can carry a category different from their
    // browser, as this meeting entry shows.
    EXPECT_EQ(known.value("com.google.Chrome.app.Default"), AppCategory::meeting);
    EXPECT_EQ(known.value("com.todesktop.230313mzl4w4u92"), AppCategory::deepWork);

    // Apart from two membership checks, the browser, non-work, utility and store-category lists
    // are pinned only by size.
    EXPECT_EQ(SmartWorkClassifier::browserBundleIDs().size(), 10);
    EXPECT_EQ(SmartWorkClassifier::nonWorkBundleIDs().size(), 10);
    EXPECT_EQ(SmartWorkClassifier::utilityBundleIDs().size(), 7);
    EXPECT_EQ(SmartWorkClassifier::workAppStoreCategories().size(), 6);
    EXPECT_EQ(SmartWorkClassifier::leisureAppStoreCategories().size(), 3);
    EXPECT_TRUE(SmartWorkClassifier::utilityBundleIDs().contains("com.sorvane.app"));
    EXPECT_TRUE(SmartWorkClassifier::nonWorkBundleIDs().contains("com.apple.loginwindow"));

    // Normalization relies on this: no key is another key followed by a dot.
    for (auto a = known.keyBegin(); a != known.keyEnd(); ++a) {
        // Every ordered pair is compared, including a key with itself, which passes because no
        // string starts with itself plus a dot; with 21 keys that is 441 checks.
        for (auto b = known.keyBegin(); b != known.keyEnd(); ++b)
            EXPECT_FALSE(b->startsWith(*a + '.')) << b->toStdString();
    }
}

// The cases show that normalization strips trailing dot segments only back to a known key, and
// only at a dot boundary, so the Insiders ID stays whole. Matching is case-sensitive, because the
// capitalized vendor ID is returned unchanged. The browser helper ID is also returned unchanged,
// which shows that a plain browser ID is not a key of the known table.
TEST(SmartWorkClassifier, NormalizedBundleID)
{
    struct {
        const char* input;
        const char* expected;
    } const cases[] = {
        { "com.microsoft.VSCode", "com.microsoft.VSCode" },
        { "com.microsoft.VSCode.helper", "com.microsoft.VSCode" },
        { "com.microsoft.VSCode.helper.Renderer", "com.microsoft.VSCode" },
        { "com.microsoft.VSCodeInsiders", "com.microsoft.VSCodeInsiders" },
        { "com.microsoft.teams.helper", "com.microsoft.teams" },
        { "com.microsoft.teams2.helper", "com.microsoft.teams2" },
        { "notion.id.helper", "notion.id" },
        { "com.google.Chrome.app.Default", "com.google.Chrome.app.Default" },
        { "com.google.Chrome.app.abcdef", "com.google.Chrome.app.abcdef" },
        { "com.google.Chrome.helper", "com.google.Chrome.helper" },
        { "com.Microsoft.VSCode.helper", "com.Microsoft.VSCode.helper" },
        { "org.example.Unlisted", "org.example.Unlisted" },
    };
    // Streaming the input into the assertion names the failing case, since the table loop
    // otherwise reports only the line number.
    for (const auto& c : cases)
        EXPECT_EQ(SmartWorkClassifier::normalizedBundleID(c.input), c.expected) << c.input;
}

// A single classifier lives for the whole test, so the excursion start and the last primary ID
// left by one run() carry into the next. The disabled and monitored sets are passed on every call,
// so a test can change them between runs and the next step sees the change.
class ClassifySequence : public testing::Test {
protected:
    // A step with an empty excursionSince asserts that no excursion is open after that call, not
    // merely that none started at that step.
    struct Step {
        double at; // seconds from the start
        std::optional<QString> bundleID;
        FocusSessionState state;
        Category expected;
        std::optional<double> excursionSince; // seconds from the start
    };

    // Each step classifies at start plus its offset and then checks excursionStartedAt, so a wrong
    // excursion start fails even when the returned category is right.
    void run(std::initializer_list<Step> steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(
                testing::Message() << "at " << step.at << " " << step.bundleID.value_or("(none)").toStdString());
            EXPECT_EQ(
                classifier.classify(step.bundleID, step.state, disabled, monitored, start + step.at), step.expected);
            // The expected start is turned from an offset into an absolute Date, so an expected
            // empty optional is compared against an empty optional.
            std::optional<Date> expectedSince;
            if (step.excursionSince)
                expectedSince = start + *step.excursionSince;
            EXPECT_EQ(classifier.excursionStartedAt(), expectedSince);
        }
    }

    // A fixed instant keeps every step time absolute and repeatable; steps give only seconds added
    // to it.
    const Date start = Date::fromReference(800000000);
    FakeAppCategorySource categories;
    // This depends on declaration order: categories is declared first, so it is constructed before
    // the classifier that takes it.
    SmartWorkClassifier classifier { categories };
    QSet<QString> disabled;
    QSet<QString> monitored;
};

constexpr auto active = FocusSessionState::active;
constexpr auto inactive = FocusSessionState::inactive;
constexpr auto none = std::nullopt;

// Traced: the design app sets design, and the unlisted app at 10 s carries design and starts an
// excursion at 10. The media app at 100 s and the empty step at 120 s return nothing, but the
// clock stays at 10. At 190 s, exactly 180 s in, design is still carried; at 190.5 s it is not, so
// the limit is inclusive. A known or browser app ends the excursion, while the idle, warmingUp and
// paused states still open one.
TEST_F(ClassifySequence, ExcursionCarriesTheLastWorkCategoryFor180Seconds)
{
    run({
        { 0, figma, active, AppCategory::design, none }, { 10, unlisted, active, AppCategory::design, 10 },
        { 100, spotify, active, none, 10 }, // media: none at once, the clock keeps running
        { 120, std::nullopt, active, none, 10 }, // nothing in front: the same
        { 190, unlisted, active, AppCategory::design, 10 }, { 190.5, unlisted, active, none, 10 },
        { 200, xcode, active, AppCategory::deepWork, none },
        { 210, unlisted, FocusSessionState::idle, AppCategory::deepWork, 210 },
        { 220, unlisted, FocusSessionState::warmingUp, AppCategory::deepWork, 210 },
        { 230, "com.apple.Safari", active, AppCategory::deepWork, none },
        { 240, unlisted, FocusSessionState::paused, AppCategory::deepWork, 240 }, // a web app carries deepWork
    });
    // Unlisted, media and empty steps never replace the last primary, so the browser seen at 230 s
    // is still recorded.
    EXPECT_EQ(classifier.lastPrimaryBundleID(), "com.apple.Safari");
}

// A known app is still classified while the session is inactive, but no excursion opens then. The
// design category seen at 5 s is remembered, and it is carried once the session becomes active at
// 20 s.
TEST_F(ClassifySequence, InactiveSessionHasNoExcursion)
{
    run({
        { 0, unlisted, inactive, none, none },
        { 5, figma, inactive, AppCategory::design, none },
        { 10, unlisted, inactive, none, none },
        { 20, unlisted, active, AppCategory::design, 20 },
    });
}

// Disabled IDs are matched after normalization, so the helper of a disabled app yields nothing;
// like the non-work login window, it opens no excursion. The two web-app IDs show the meeting
// entry and the deepWork fallback for other web apps.
TEST_F(ClassifySequence, KnownAppsWebAppsAndDisabledApps)
{
    disabled = { "com.microsoft.VSCode" };
    run({
        { 0, "com.tinyspeck.slackmacgap.helper", active, AppCategory::communication, none },
        { 1, "com.google.Chrome.app.Default", active, AppCategory::meeting, none },
        { 2, "com.google.Chrome.app.xyz", active, AppCategory::deepWork, none },
        { 3, "com.microsoft.VSCode.helper", active, none, none }, // disabled after normalization
        { 4, "com.apple.loginwindow", active, none, none },
    });
    // Neither the disabled app nor the non-work app becomes the last primary, so the last web app
    // stays recorded.
    EXPECT_EQ(classifier.lastPrimaryBundleID(), "com.google.Chrome.app.xyz");
}

// Store categories decide only for IDs in the monitored set: graphics-design gives design and
// productivity gives deepWork. The games (leisure) and weather (other) categories are not work, so
// they open an excursion at 2 s; returning to the design app at 4 s closes it.
TEST_F(ClassifySequence, StoreCategoryAdmitsOnlyEnabledMonitoredApps)
{
    categories.categories = {
        { "org.inkscape.Inkscape", "public.app-category.graphics-design" },
        { "org.libreoffice.LibreOffice", "public.app-category.productivity" },
        { "org.example.Game", "public.app-category.games" },
        { "org.example.Weather", "public.app-category.weather" },
    };
    monitored = { "org.inkscape.Inkscape", "org.libreoffice.LibreOffice", "org.example.Game", "org.example.Weather" };
    run({
        { 0, "org.inkscape.Inkscape", active, AppCategory::design, none },
        { 1, "org.libreoffice.LibreOffice", active, AppCategory::deepWork, none },
        { 2, "org.example.Game", active, AppCategory::deepWork, 2 }, // leisure: an excursion
        { 3, "org.example.Weather", active, AppCategory::deepWork, 2 }, // other category: an excursion
        { 4, "org.inkscape.Inkscape", active, AppCategory::design, none },
    });
    EXPECT_EQ(classifier.lastPrimaryBundleID(), "org.inkscape.Inkscape");

    // With monitoring cleared the same app is no longer admitted, so it carries deepWork rather
    // than the design it was last given. Switching the session to inactive afterwards leaves the
    // excursion opened at 10 s in place.
    monitored.clear();
    run({
        { 10, "org.inkscape.Inkscape", active, AppCategory::deepWork, 10 }, // last primary is not a known app
        { 11, "org.inkscape.Inkscape", inactive, none, 10 },
    });
}

// Per the cases: moving from a known work app to a communication, utility or media app keeps the
// context, but moving to an unlisted app does not. From an unlisted app, only the same ID keeps
// it. Helper IDs are normalized first, a browser and a web app count as one context, and an empty
// ID on either side always gives false.
TEST(SmartWorkClassifier, IsSameWorkContext)
{
    struct {
        std::optional<QString> from;
        std::optional<QString> to;
        bool expected;
    } const cases[] = {
        { xcode, "com.tinyspeck.slackmacgap", true },
        { xcode, "com.apple.finder", true },
        { xcode, spotify, true },
        { xcode, unlisted, false },
        { unlisted, xcode, false },
        { unlisted, "org.example.Other", false },
        { unlisted, unlisted, true },
        { "com.microsoft.VSCode.helper", "com.microsoft.VSCode", true },
        { "org.mozilla.firefox", "com.google.Chrome.app.xyz", true },
        { std::nullopt, xcode, false },
        { xcode, std::nullopt, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SmartWorkClassifier::isSameWorkContext(c.from, c.to), c.expected)
            << c.from.value_or("(none)").toStdString() << " -> " << c.to.value_or("(none)").toStdString();
    }
}

// isWorkApp also consults store categories, so a developer-tools app is work without a built-in
// category, while knownCategory takes no source and sees only built-in tables. A productivity
// store category does not rescue an app on the non-work list. The utility app is not work either.
TEST(SmartWorkClassifier, IsWorkAppAndKnownCategory)
{
    FakeAppCategorySource categories;
    categories.categories = {
        { "org.kde.kdevelop", "public.app-category.developer-tools" },
        { "org.example.Game", "public.app-category.games" },
        { "org.example.Weather", "public.app-category.weather" },
        { "com.spotify.client", "public.app-category.productivity" },
    };
    struct {
        const char* bundleID;
        bool isWork;
        Category known;
    } const cases[] = {
        { "com.apple.dt.Xcode", true, AppCategory::deepWork },
        { "com.figma.Desktop.helper", true, AppCategory::design },
        { "us.zoom.xos", true, AppCategory::meeting },
        { "org.mozilla.firefox", true, AppCategory::deepWork },
        { "com.google.Chrome.app.xyz", true, AppCategory::deepWork },
        { "org.kde.kdevelop", true, std::nullopt }, // work by store category, no built-in category
        { "org.example.Game", false, std::nullopt },
        { "org.example.Weather", false, std::nullopt },
        { "org.example.Unknown", false, std::nullopt },
        { "com.spotify.client", false, std::nullopt }, // the non-work list wins over a work category
        { "com.apple.finder", false, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleID);
        EXPECT_EQ(SmartWorkClassifier::isWorkApp(c.bundleID, categories), c.isWork);
        EXPECT_EQ(SmartWorkClassifier::knownCategory(c.bundleID), c.known);
    }
}

// The fake holds entries for the path-like ID and the ID with a space, yet the lookup count stays
// 0. These identifiers, and the empty one, are therefore rejected before the source is asked.
TEST(SmartWorkClassifier, UnacceptableIdentifiersAreNeverLookedUp)
{
    FakeAppCategorySource categories;
    categories.categories = { { "../../usr/share/applications/x", "public.app-category.productivity" },
        { "org.example App", "public.app-category.productivity" } };
    for (const char* id : { "../../usr/share/applications/x", "org.example App", "" }) {
        EXPECT_EQ(SmartWorkClassifier::appStoreCategory(id, categories), std::nullopt) << id;
        EXPECT_FALSE(SmartWorkClassifier::isWorkApp(id, categories)) << id;
    }
    EXPECT_EQ(categories.lookups, 0);
}

// Browsers and web apps get one timing set; every other ID, and no ID at all, gets the other.
// Because the helper ID is not normalized here, it falls into the non-browser set.
TEST(SmartWorkClassifier, SessionTimings)
{
    const SessionTimings browser { 300, 90, 600 };
    const SessionTimings other { 180, 60, 600 };
    struct {
        std::optional<QString> bundleID;
        SessionTimings expected;
    } const cases[] = {
        { "com.apple.Safari", browser }, { "app.zen-browser.zen", browser },
        { "com.google.Chrome.app.Default", browser }, { "com.apple.dt.Xcode", other }, { std::nullopt, other },
        { "com.apple.Safari.helper", other }, // taken as given, not normalized
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmartWorkClassifier::sessionTimings(c.bundleID), c.expected)
            << c.bundleID.value_or("(none)").toStdString();
}

// The more specific desktop category wins whatever its position: IDE beats Development and Game
// beats Development. Office outranks Finance, since Finance alone maps to business but with Office
// it maps to productivity. Lists with only unmapped entries, or no entries, give no category.
TEST(AppCategorySource, DesktopCategoriesMapMostSpecificFirst)
{
    struct {
        QStringList desktop;
        std::optional<QString> expected;
    } const cases[] = {
        { { "GTK", "Development", "IDE" }, "public.app-category.developer-tools" },
        { { "AudioVideo", "Video", "AudioVideoEditing" }, "public.app-category.video-editing" },
        { { "AudioVideo", "Player" }, "public.app-category.entertainment" },
        { { "Graphics", "2DGraphics" }, "public.app-category.graphics-design" },
        { { "Office", "WordProcessor" }, "public.app-category.productivity" },
        { { "Office", "Finance" }, "public.app-category.productivity" },
        { { "Finance" }, "public.app-category.business" },
        { { "Science", "Math" }, "public.app-category.education" },
        { { "Education" }, "public.app-category.education" },
        { { "Network", "InstantMessaging" }, "public.app-category.social-networking" },
        { { "Network", "Chat" }, "public.app-category.social-networking" },
        { { "Development", "Game" }, "public.app-category.games" },
        { { "Utility", "TextEditor" }, std::nullopt },
        { {}, std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppCategorySource::fromDesktopCategories(c.desktop), c.expected) << c.desktop.join(';').toStdString();
    }
}

}
