/*
 * Builds each screen a user sees and gathers every string it can show or speak, then checks the
 * wording. It covers the onboarding tour, the first-run view and the settings view in four
 * session-access states, plus the about view and a failed feedback send. It also adds the
 * permission help texts and every value in the translation tables. The single test first checks
 * that a few expected strings were reached, so an empty walk cannot pass, then runs the whole list
 * through the retired-wording check. The fixture fixes the locale and makes animations instant, so
 * the English strings match and tour pages switch at once.
 */
#include "OnboardingFixture.h"
#include "about/AboutView.h"
#include "about/FeedbackSheet.h"
#include "about/WrappingText.h"
#include "design/Animation.h"
#include "model/L10n.h"
#include "onboarding/OnboardingView.h"
#include "settings/MonitoringSection.h"
#include "settings/MonitoringStatus.h"
#include "settings/SettingsView.h"
#include "support/FakeMonitoredAppIconProvider.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

// Every permission has one name on every screen ("Window tracking", "Activity sensing"), the status
// icon lives in the tray, and a button has one casing wherever it stands: checked over the texts of
// the built screens in each permission state, the help texts and the translation tables.

namespace {

// What a user can read or hear of a widget tree: labels, buttons, fields, wrapped texts, window
// titles, tooltips and accessible names, shown or waiting for another state.
QStringList textsOf(const QWidget* root)
{
    QStringList texts;
    // The root is added by hand because findChildren returns only descendants, and a top-level
    // screen's window title lives on the root.
    QList<const QWidget*> widgets { root };
    for (const QWidget* child : root->findChildren<QWidget*>())
        widgets.append(child);
    for (const QWidget* widget : widgets) {
        // Every widget gives its title, tooltip and accessible texts, so tooltip and screen-reader
        // wording is checked as well as visible text.
        texts << widget->windowTitle() << widget->toolTip() << widget->accessibleName()
              << widget->accessibleDescription();
        if (auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (auto* wrapping = qobject_cast<const WrappingText*>(widget))
            texts << wrapping->text();
        if (auto* line = qobject_cast<const QLineEdit*>(widget))
            texts << line->text() << line->placeholderText();
        if (auto* editor = qobject_cast<const QPlainTextEdit*>(widget))
            texts << editor->placeholderText();
    }
    // Most of these properties are empty on most widgets; dropping the empty strings keeps only
    // real texts in the list.
    texts.removeAll(QString());
    return texts;
}

// Collects each top-level value of each *.json table directly under the :/i18n resource prefix.
// Non-string values become empty strings through toString, and a file that does not parse yields
// an empty object, so it adds nothing.
QStringList translationTexts()
{
    QStringList texts;
    QDirIterator tables(QStringLiteral(":/i18n"), { QStringLiteral("*.json") });
    while (tables.hasNext()) {
        QFile file(tables.next());
        // EXPECT_TRUE does not stop the loop, so one table that cannot be opened is reported
        // without hiding the others.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = table.begin(); it != table.end(); ++it)
            texts << it.value().toString();
    }
    return texts;
}

// The lowercase phrases are matched case-insensitively, so "Input Monitoring" or "Menu Bar" fail
// too. The two button labels are matched case-sensitively, so the expected sentence-case "Check
// again" passes while "Check Again" fails.
void expectNoRetiredName(const QStringList& texts)
{
    for (const QString& text : texts) {
        for (const char* retired : { "input monitoring", "accessibility", "menu bar", "menu-bar", "system settings" })
            EXPECT_FALSE(text.contains(QLatin1String(retired), Qt::CaseInsensitive)) << qPrintable(text);
        EXPECT_FALSE(text.contains(QStringLiteral("Check Again"))) << qPrintable(text);
        EXPECT_FALSE(text.contains(QStringLiteral("Show Help"))) << qPrintable(text);
    }
}

class ScreenTextsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The expected strings are the US-English ones, so the locale is fixed before any view is
        // built.
        L10n::setLocale(QLocale(QStringLiteral("en_US")));
        // Instant animations let tour.move settle within the single processEvents call below;
        // TearDown sets the flag back to false for the tests that follow.
        AnimationSettings::setInstant(true);
    }
    void TearDown() override { AnimationSettings::setInstant(false); }
};

}

TEST_F(ScreenTextsTest, EveryScreenNamesEachPermissionOneWay)
{
    QStringList all;
    // Status and troubleshooting texts depend on the access state, so every screen is built once
    // per state; SCOPED_TRACE tags a failure with the state's integer value.
    for (const SessionAccess access : { SessionAccess::none, SessionAccess::windowTrackingOnly, SessionAccess::granted,
             SessionAccess::needsRestart }) {
        SCOPED_TRACE(int(access));
        OnboardingRig rig(access);
        // Set before any view is built, so each view reads the same monitoring state.
        rig.app.state->setIsGlobalMonitoringActive(false);

        // The tour, page by page.
        OnboardingTourView tour(rig.services(), OnboardingTourView::Step::welcome, [](bool) {});
        tour.show();
        // The current page is collected before moving, so the loop gathers the welcome page and
        // each following page once.
        for (int step = 0; step < OnboardingTourView::stepCount; ++step) {
            all << textsOf(&tour);
            tour.move(1);
            QCoreApplication::processEvents();
        }

        OnboardingView firstRun(*rig.permissions, [] {});
        firstRun.show();
        all << textsOf(&firstRun);

        FakeMonitoredAppIconProvider icons;
        SettingsView settings(
            *rig.app.state, SettingsServices { rig.permissions.get(), &rig.sounds, nullptr, &icons }, false);
        settings.show();
        // Troubleshooting texts sit behind a toggle that is opened only when monitoring is not
        // active. The null check lets the walk go on if no monitoring section exists.
        if (auto* monitoring = settings.findChild<MonitoringSection*>(); monitoring && !monitoring->status().active)
            monitoring->toggleTroubleshooting();
        all << textsOf(&settings);
        // Texts the manager produces on demand are added directly, since the screen built in this
        // state may not show all of them.
        all << rig.permissions->statusTitle() << rig.permissions->statusMessage()
            << rig.permissions->monitoringStatusDetail()
            << MonitoringStatus::troubleshootingText(rig.permissions.get());
    }

    FakeUrlOpener urls;
    FakeFeedbackTransport transport;
    AboutView about(&urls, &transport);
    all << textsOf(&about);
    // The sheet is driven into its failure state (a message, a send, a 500 answer from the fake
    // transport), so the error wording is collected too.
    FeedbackSheet feedback(&transport);
    feedback.setMessage(QStringLiteral("Hello"));
    feedback.send();
    transport.answer(500);
    all << textsOf(&feedback);

    // Only the returned titles and texts are checked; the enum names are identifiers, not
    // user-facing wording.
    for (const PermissionPane pane : { PermissionPane::accessibility, PermissionPane::inputMonitoring })
        all << PermissionsManager::helpTitle(pane) << PermissionsManager::helpText(pane);
    all << NotificationService::notificationHelpText();
    // Every value of every table is checked, including strings that no screen above happened to
    // show.
    all << translationTexts();

    // The walk reached the texts it is about.
    for (const char* expected : { "Window tracking", "Activity sensing", "Check again", "Window tracking on Linux",
             "Activity sensing on Linux" })
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected;
    // An exact, case-sensitive match on the all-caps heading confirms that the tray wording was
    // reached.
    EXPECT_TRUE(all.contains(QStringLiteral("WHAT THE TRAY ICON MEANS")));
    expectNoRetiredName(all);
}
