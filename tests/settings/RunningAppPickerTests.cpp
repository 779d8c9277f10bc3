/*
 * Checks how running applications become picker entries, and what picking one does to the
 * monitored apps. RunningAppList::pickable filters, dedupes and sorts a list of running
 * applications. The picker view, built over a SettingsRig's fake running-app source and icon
 * provider, dismisses itself on every click. It appends an app only when it is not already
 * monitored, and the new list is saved to the rig's store.
 */
#include "SettingsRig.h"
#include "app/AppState.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredSettings.h"
#include "settings/AddRunningAppView.h"
#include "settings/RunningAppList.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Each app becomes "id:name", with "?" standing in for a missing identifier or name.
QStringList ids(const QList<RunningApplicationInfo>& apps)
{
    QStringList result;
    for (const RunningApplicationInfo& app : apps)
        result.append(app.bundleIdentifier.value_or(QStringLiteral("?")) + u':'
            + app.localizedName.value_or(QStringLiteral("?")));
    return result;
}

RunningApplicationInfo unnamed(const char* id)
{
    // The name is reset to absent rather than left empty, so the test covers a name that does not
    // exist at all.
    RunningApplicationInfo info = SettingsRig::app(id, "");
    info.localizedName.reset();
    return info;
}

}

TEST(RunningAppListTest, FiltersDedupesAndSortsByCodePoint)
{
    struct Case {
        const char* name;
        QList<RunningApplicationInfo> running;
        QStringList expected;
    };
    // Sorting is by code point, so "Beta" < "Zeta" < "alpha". Of several entries with one
    // identifier, only the first is kept. An identifier with a path or a space in it is dropped.
    const Case cases[] = {
        { "capitals before small letters",
            { SettingsRig::app("org.alpha", "alpha"), SettingsRig::app("org.zeta", "Zeta"),
                SettingsRig::app("org.beta", "Beta") },
            { "org.beta:Beta", "org.zeta:Zeta", "org.alpha:alpha" } },
        { "panels, docks and helpers are not regular", { SettingsRig::app("org.panel", "Panel", false) }, {} },
        { "a name and an identifier are both needed", { unnamed("org.nameless"), SettingsRig::app("", "No id") }, {} },
        { "one entry per identifier, the first window's",
            { SettingsRig::app("org.editor", "Editor"), SettingsRig::app("org.editor", "Editor (2)"),
                SettingsRig::app("org.editor", "Editor", false) },
            { "org.editor:Editor" } },
        { "identifiers from other programs must be plain",
            { SettingsRig::app("../../etc/passwd", "Sneaky"), SettingsRig::app("org.ok app", "Space"),
                SettingsRig::app("org.ok", "Fine") },
            { "org.ok:Fine" } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ids(RunningAppList::pickable(test.running)), test.expected);
    }
}

TEST(AddRunningAppViewTest, ANewPickAppendsOnceAndAKnownPickChangesNothing)
{
    SettingsRig rig;
    rig.running.applications = { SettingsRig::app("org.example.notes", "Notes <b>&amp;</b>"),
        SettingsRig::app("com.microsoft.VSCode", "Code - OSS") };
    const QList<MonitoredApp> before = rig.state().monitoredApps();

    AddRunningAppView picker(rig.state(), &rig.running, &rig.icons);
    // The picker reads the running list once, when it is built.
    EXPECT_EQ(rig.running.readCount, 1);
    ASSERT_EQ(picker.applications().size(), 2);
    QSignalSpy dismissed(&picker, &SheetContent::dismissRequested);

    // Row 0 is "Code - OSS" because 'C' sorts before 'N'.
    picker.row(0)->click(); // "Code - OSS", already monitored under its canonical identifier
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(rig.state().monitoredApps(), before);

    picker.row(1)->click();
    EXPECT_EQ(dismissed.count(), 2);
    QList<MonitoredApp> expected = before;
    // The new app keeps its name exactly as written, markup included, and is added under the
    // deepWork category.
    const MonitoredApp added { QStringLiteral("org.example.notes"), QStringLiteral("Notes <b>&amp;</b>"),
        QStringLiteral("org.example.notes"), true, AppCategory::deepWork };
    expected.append(added);
    EXPECT_EQ(rig.state().monitoredApps(), expected);
    // Reads the store directly, to check that the change was saved and not only held in memory.
    auto rows = rig.rig.store.context().fetch<StoredSettings>();
    ASSERT_TRUE(rows && !rows->empty());
    EXPECT_EQ(rows->front()->monitoredApps(), expected) << "saved, name as written";

    // Picking the same app again still dismisses the picker but adds nothing.
    picker.row(1)->click();
    EXPECT_EQ(rig.state().monitoredApps(), expected) << "once only";
}

TEST(AddRunningAppViewTest, CloseChangesNothing)
{
    SettingsRig rig;
    rig.running.applications = { SettingsRig::app("org.example.notes", "Notes") };
    const QList<MonitoredApp> before = rig.state().monitoredApps();
    AddRunningAppView picker(rig.state(), &rig.running, &rig.icons);
    QSignalSpy dismissed(&picker, &SheetContent::dismissRequested);
    // Closing dismisses the picker just as a pick does, but leaves the list alone.
    picker.closeButton()->click();
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(rig.state().monitoredApps(), before);
}
