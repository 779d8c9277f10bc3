/*
 * Tests the Monitoring section and the Settings view against a SettingsRig, which sets
 * permissions, advances a scheduler and records process starts, quits and help panes shown.
 * MonitoringStatus::make is checked as a pure table from the active and restart flags to what the
 * section should show. MonitoringSection is then driven through rig.setPermissions, and its
 * widgets are read back through the shown helper and their labels. The SettingsView tests cover
 * the persistence banner after repeated failed saves, when the view asks for the partition, and
 * the add-app picker sheet.
 */
#include "SettingsRig.h"
#include "about/WrappingText.h"
#include "app/AppState.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredSettings.h"
#include "settings/AddRunningAppView.h"
#include "settings/MonitoringSection.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsView.h"
#include "settings/WorkAppsSection.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Button = MonitoringStatus::Button;

// Rows as the section lays them out: whether each part is shown, as the user sees it.
struct Shown {
    bool card;
    bool restartText;
    bool button;
    bool troubleshootingLink;
};

// Reads each widget's own hidden flag rather than isVisible, so the answer depends only on what
// the section chose to hide and not on whether the parents are on screen.
Shown shown(const MonitoringSection& section)
{
    return { !section.card()->isHidden(), !section.restartText()->isHidden(), !section.permissionButton()->isHidden(),
        !section.troubleshootingButton()->isHidden() };
}

}

TEST(MonitoringStatusTest, FollowsMonitoringAndTheRestartFlag)
{
    const QString title = QStringLiteral("Activity sensing required");
    const QString detail = QStringLiteral("Activity sensing is not available in this session.");
    // One row per pair of monitoring flags, followed by the expected symbol, what is shown, the
    // button and whether the manager's texts pass through.
    struct Case {
        bool active;
        bool restart;
        const char* symbol;
        bool card;
        bool restartText;
        Button button;
        bool troubleshooting;
        // When false, the section replaces the title and detail it was given with its own fixed
        // texts.
        bool managerTexts;
    };
    // The monitoring states of the section, one row each; active wins over anything the manager says.
    const Case cases[] = {
        { true, false, "waveform.circle.fill", false, false, Button::none, false, false },
        { true, true, "waveform.circle.fill", false, false, Button::none, false, false },
        { false, false, "hand.raised.fill", true, false, Button::checkAgain, true, true },
        { false, true, "hand.raised.fill", true, true, Button::restart, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", restart " << c.restart);
        // The same title and detail go into every row, so any row that shows them proves they were
        // passed through unchanged.
        const MonitoringStatus status = MonitoringStatus::make(c.active, c.restart, title, detail);
        EXPECT_EQ(status.symbol, QString::fromLatin1(c.symbol));
        EXPECT_EQ(status.showsCard, c.card);
        EXPECT_EQ(status.showsRestartText, c.restartText);
        EXPECT_EQ(status.button, c.button);
        EXPECT_EQ(status.offersTroubleshooting, c.troubleshooting);
        // For example, active true with restart true still gives "Monitoring active", because
        // activity outranks the restart flag.
        EXPECT_EQ(status.title, c.managerTexts ? title : QStringLiteral("Monitoring active"));
        EXPECT_EQ(
            status.detail, c.managerTexts ? detail : QStringLiteral("Keyboard & mouse activity is being tracked."));
    }
}

TEST(MonitoringSectionTest, ShowsTheFormOfTheLiveStateAndActsOnIt)
{
    SettingsRig rig;
    // The rig starts with monitoring running, so the first read finds no button and no card.
    MonitoringSection section(rig.state(), rig.permissions.get());
    section.show();
    EXPECT_EQ(section.status().button, Button::none);
    EXPECT_FALSE(shown(section).card) << "monitoring runs: the status row alone";

    // Accessibility there, XInput2 missing: the button checks again and then explains what is missing.
    rig.setPermissions(true, InputAccess::denied, false, false);
    // With input denied and no restart pending, the section takes the inactive, no-restart form of
    // the table: card, troubleshooting link and "Check again".
    EXPECT_TRUE(shown(section).card);
    EXPECT_TRUE(shown(section).troubleshootingLink);
    EXPECT_FALSE(shown(section).restartText);
    EXPECT_EQ(section.titleLabel()->text(), rig.permissions->statusTitle());
    EXPECT_EQ(section.buttonLabel()->text(), QStringLiteral("Check again"));
    section.permissionButton()->click();
    // The follow-up help runs only once the scheduler passes inputMonitoringFollowUpDelay, so
    // advancing exactly that delay leaves one inputMonitoring pane in helpShown.
    rig.scheduler->advance(PermissionsManager::inputMonitoringFollowUpDelay);
    EXPECT_EQ(rig.desktop.helpShown, std::vector { PermissionPane::inputMonitoring });
    // Checking again never relaunches; only the restart button starts a process.
    EXPECT_EQ(rig.process.starts.size(), 0U);

    // "Still not working?" toggles its text; a restart hides both even when the text was left open.
    section.troubleshootingButton()->click();
    EXPECT_FALSE(section.troubleshootingText()->isHidden());
    EXPECT_EQ(section.troubleshootingText()->text(), PermissionsManager::helpText(PermissionPane::inputMonitoring));
    // Granted input with the restart flag set switches to the restart form: restart text, restart
    // button and no troubleshooting link.
    rig.setPermissions(true, InputAccess::granted, false, false);
    EXPECT_TRUE(shown(section).restartText);
    EXPECT_FALSE(shown(section).troubleshootingLink);
    EXPECT_TRUE(section.troubleshootingText()->isHidden());
    EXPECT_EQ(section.buttonLabel()->text(), QStringLiteral("Restart Sorvane"));
    section.permissionButton()->click();
    // A restart both starts one new process and quits the running one once.
    EXPECT_EQ(rig.process.starts.size(), 1U) << "relaunched";
    EXPECT_EQ(rig.process.quitCount, 1);

    rig.setPermissions(true, InputAccess::denied, false, false);
    // Hiding the text for the restart form did not reset the toggle, so the text reappears open
    // when the card returns, and one click closes it.
    EXPECT_FALSE(section.troubleshootingText()->isHidden()) << "still open from before";
    section.troubleshootingButton()->click();
    EXPECT_TRUE(section.troubleshootingText()->isHidden());
}

TEST(SettingsViewTest, BannerShowsOnlyWhileSavesKeepFailing)
{
    SettingsRig rig;
    SettingsView view(rig.state(), rig.services(), true);
    view.show();
    EXPECT_TRUE(view.persistenceBanner()->isHidden());

    // Every write to the store fails from here on, so each save below reports an error to the
    // state.
    rig.rig.store.setWritesFail(true);
    // Three saves in a row, each of a real change, fail.
    for (MessagePersonality personality :
        { MessagePersonality::scientist, MessagePersonality::friend_, MessagePersonality::stoic }) {
        // A different personality each time gives the save something new to write.
        rig.state().setPersonality(personality);
        rig.state().saveSettings();
    }
    ASSERT_TRUE(rig.state().persistenceErrorMessage());
    EXPECT_FALSE(view.persistenceBanner()->isHidden());
    // The banner shows the state's error message word for word.
    EXPECT_EQ(view.persistenceBannerText()->text(), *rig.state().persistenceErrorMessage());
    // The layout order is checked by vertical position: the banner must sit higher than the
    // Monitoring section.
    EXPECT_LT(view.persistenceBanner()->y(), view.monitoringSection()->y()) << "above Monitoring";
}

TEST(SettingsViewTest, AsksForThePartitionOnlyWhenTheSetOfAppsChanges)
{
    SettingsRig rig;
    SettingsView view(rig.state(), rig.services(), true);
    // The count starts only once the view is shown; construction alone asks for nothing.
    EXPECT_EQ(view.partitionRequestCount(), 0) << "not before it shows";
    view.show();
    EXPECT_EQ(view.partitionRequestCount(), 1);

    // The same apps in another order, as a reload of the stored list gives them.
    auto row = rig.storedSettings();
    ASSERT_TRUE(row);
    QList<MonitoredApp> reversed = rig.state().monitoredApps();
    std::reverse(reversed.begin(), reversed.end());
    row->setMonitoredApps(reversed);
    ASSERT_TRUE(rig.rig.store.context().save());
    rig.state().loadSettings();
    ASSERT_EQ(rig.state().monitoredApps(), reversed);
    // The request depends on which apps are monitored, not on their order, so the count stays at
    // 1.
    EXPECT_EQ(view.partitionRequestCount(), 1);

    rig.state().toggleMonitoredApp(reversed.first().id);
    EXPECT_EQ(view.partitionRequestCount(), 1) << "a switch is not a new app";

    // A new identifier changes the set of apps, which is what triggers a second request.
    rig.state().updateMonitoredApp(MonitoredApp { QStringLiteral("org.example.new"), QStringLiteral("New"),
        QStringLiteral("org.example.new"), true, AppCategory::deepWork });
    EXPECT_EQ(view.partitionRequestCount(), 2);

    view.hide();
    view.show();
    // Hiding and showing again counts as a new appearance and asks once more, even though the apps
    // did not change.
    EXPECT_EQ(view.partitionRequestCount(), 3) << "each appearance asks once";
}

TEST(SettingsViewTest, AddAppOpensThePickerAndAPickClosesIt)
{
    SettingsRig rig;
    // The running-apps list holds only Notes, so the picker's first row is that app.
    rig.running.applications = { SettingsRig::app("org.example.notes", "Notes") };
    SettingsView view(rig.state(), rig.services(), false);
    view.resize(SettingsView::minimumWindowSize);
    view.show();
    // The view's minimum size matches the constant it was resized to, so it cannot shrink below
    // it.
    EXPECT_EQ(view.minimumSize(), SettingsView::minimumWindowSize);

    view.workAppsSection()->addButton()->click();
    ASSERT_TRUE(view.addAppSheet());
    // The sheet's content must be an AddRunningAppView at its fixed sheet size.
    auto* picker = qobject_cast<AddRunningAppView*>(view.addAppSheet()->sheet());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->size(), AddRunningAppView::sheetSize);
    picker->row(0)->click();
    // Lets queued events run so the sheet can close; the pick then appears as the last monitored
    // app.
    settle();
    EXPECT_FALSE(view.addAppSheet());
    EXPECT_EQ(rig.state().monitoredApps().last().name, QStringLiteral("Notes"));
}
