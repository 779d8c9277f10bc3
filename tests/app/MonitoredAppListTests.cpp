/*
 * Tests the static helpers of MonitoredAppList, which edit and query a list of MonitoredApp
 * entries keyed by bundle identifier. Mutating helpers take the list by reference and return
 * whether they changed it: toggle flips isEnabled, add refuses an identifier already listed, and
 * mergeMissingDefaults appends absent defaults. The query helpers derive enabled and disabled
 * identifier sets, an order-independent scan key, and a copy sorted by name.
 */
#include "app/MonitoredAppList.h"
#include "model/L10n.h"
#include "support/DomainPrinters.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Builds an entry that also fills the third field with the bundle identifier; enabled and deepWork
// unless told otherwise.
MonitoredApp app(
    const char* bundleIdentifier, const char* name, bool enabled = true, AppCategory category = AppCategory::deepWork)
{
    return MonitoredApp { bundleIdentifier, name, bundleIdentifier, enabled, category };
}

QStringList namesOf(const QList<MonitoredApp>& apps)
{
    QStringList names;
    for (const MonitoredApp& entry : apps)
        names.append(entry.name);
    return names;
}

}

TEST(MonitoredAppListTest, ToggleFlipsTheFirstMatchOnly)
{
    QList<MonitoredApp> apps { app("com.microsoft.VSCode", "VS Code"), app("md.obsidian", "Obsidian") };
    // toggle returns true on each flip and touches only the matched entry; for an unknown
    // identifier it returns false and the list stays equal to the copy taken before.
    EXPECT_TRUE(MonitoredAppList::toggle(apps, "md.obsidian"));
    EXPECT_FALSE(apps[1].isEnabled);
    EXPECT_TRUE(apps[0].isEnabled);
    EXPECT_TRUE(MonitoredAppList::toggle(apps, "md.obsidian"));
    EXPECT_TRUE(apps[1].isEnabled);

    const QList<MonitoredApp> before = apps;
    EXPECT_FALSE(MonitoredAppList::toggle(apps, "org.example.unlisted"));
    EXPECT_EQ(apps, before);
}

TEST(MonitoredAppListTest, SetsFollowTheLiveList)
{
    // Switching a work app off and on again must reach the classifier at once.
    QList<MonitoredApp> apps { app("com.microsoft.VSCode", "VS Code"), app("md.obsidian", "Obsidian", false) };
    // The sets are rebuilt from the current isEnabled values on every call, so a toggle shows up
    // in the very next query.
    EXPECT_EQ(MonitoredAppList::enabledBundleIDs(apps), QSet<QString> { "com.microsoft.VSCode" });
    EXPECT_EQ(MonitoredAppList::disabledBundleIDs(apps), QSet<QString> { "md.obsidian" });

    MonitoredAppList::toggle(apps, "com.microsoft.VSCode");
    EXPECT_EQ(MonitoredAppList::enabledBundleIDs(apps), QSet<QString> {});
    EXPECT_EQ(MonitoredAppList::disabledBundleIDs(apps), (QSet<QString> { "com.microsoft.VSCode", "md.obsidian" }));

    MonitoredAppList::toggle(apps, "com.microsoft.VSCode");
    EXPECT_EQ(MonitoredAppList::enabledBundleIDs(apps), QSet<QString> { "com.microsoft.VSCode" });
}

TEST(MonitoredAppListTest, AddingAListedBundleChangesNothing)
{
    QList<MonitoredApp> apps { app("com.figma.Desktop", "Figma", true, AppCategory::design) };
    // A duplicate identifier is refused even with a different name, state and category, and the
    // stored entry keeps all of its own values; a new identifier is appended at the end.
    EXPECT_FALSE(MonitoredAppList::add(apps, app("com.figma.Desktop", "Figma Beta", false, AppCategory::deepWork)));
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0], app("com.figma.Desktop", "Figma", true, AppCategory::design));

    EXPECT_TRUE(MonitoredAppList::add(apps, app("org.gnome.TextEditor", "Text Editor")));
    EXPECT_EQ(namesOf(apps), (QStringList { "Figma", "Text Editor" }));
}

TEST(MonitoredAppListTest, MissingDefaultsJoinSwitchedOffInDefaultOrder)
{
    const QList<MonitoredApp>& defaults = MonitoredApp::defaultApps();
    QList<MonitoredApp> stored = defaults;
    // Removes the third default and then the second-last of what remains, and switches the first
    // kept entry off, so the merge is checked against both gaps and a user change it must keep.
    const MonitoredApp windsurf = stored.takeAt(2);
    const MonitoredApp zoom = stored.takeAt(stored.size() - 2);
    stored[0].isEnabled = false;
    const QList<MonitoredApp> before = stored;

    // Stored entries stay unchanged at the front, and the missing defaults are appended in default
    // order with isEnabled forced to false; a second merge finds nothing missing and returns
    // false.
    EXPECT_TRUE(MonitoredAppList::mergeMissingDefaults(stored, defaults));
    ASSERT_EQ(stored.size(), defaults.size());
    EXPECT_EQ(stored.mid(0, before.size()), before);
    MonitoredApp windsurfOff = windsurf;
    windsurfOff.isEnabled = false;
    MonitoredApp zoomOff = zoom;
    zoomOff.isEnabled = false;
    EXPECT_EQ(stored[before.size()], windsurfOff);
    EXPECT_EQ(stored[before.size() + 1], zoomOff);

    EXPECT_FALSE(MonitoredAppList::mergeMissingDefaults(stored, defaults));
    EXPECT_EQ(stored.size(), defaults.size());
}

TEST(MonitoredAppListTest, ScanKeyIgnoresOrderAndState)
{
    QList<MonitoredApp> apps { app("md.obsidian", "Obsidian"), app("com.figma.Desktop", "Figma") };
    // The key depends only on the set of identifiers, sorted and joined, so reordering or
    // disabling entries leaves it equal, adding one changes it, and an empty list gives an empty
    // string.
    EXPECT_EQ(MonitoredAppList::scanKey(apps), QStringLiteral("com.figma.Desktop\x1Fmd.obsidian"));
    QList<MonitoredApp> reordered { app("com.figma.Desktop", "Figma", false), app("md.obsidian", "Obsidian") };
    EXPECT_EQ(MonitoredAppList::scanKey(reordered), MonitoredAppList::scanKey(apps));
    apps.append(app("notion.id", "Notion"));
    EXPECT_NE(MonitoredAppList::scanKey(reordered), MonitoredAppList::scanKey(apps));
    EXPECT_EQ(MonitoredAppList::scanKey({}), QString());
}

TEST(MonitoredAppListTest, SortsByNameIgnoringCaseAndKeepsTiesInListOrder)
{
    // This test has no fixture, so it pins the locale itself because the name comparison follows
    // the locale.
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QList<MonitoredApp> apps { app("b", "beta"), app("A", "Alpha"), app("a", "alpha"), app("z", "Zen") };
    QList<MonitoredApp> sorted = MonitoredAppList::sortedByName(apps);
    // The two names that differ only by case compare equal, so the sort keeps them in list order;
    // swapping them in the input swaps them in the output.
    EXPECT_EQ(namesOf(sorted), (QStringList { "Alpha", "alpha", "beta", "Zen" }));
    EXPECT_EQ(sorted[0].bundleIdentifier, "A");

    std::swap(apps[1], apps[2]);
    EXPECT_EQ(namesOf(MonitoredAppList::sortedByName(apps)), (QStringList { "alpha", "Alpha", "beta", "Zen" }));
}
