#include "SettingsRig.h"
#include "app/AppState.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverHost.h"
#include "model/L10n.h"
#include "settings/SettingsWindowController.h"
#include "settings/SoundRow.h"
#include "support/PlatformTestKit.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

// The sound rows of the Interruptions section in the two places a user meets them, the Settings
// window and the popover's Settings tab, laid out and shown by a real X server (a private Xvfb with
// openbox) and clicked with xdotool.

namespace {

void clickAt(QPoint global)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
            QStringLiteral("click"), QStringLiteral("1") });
    ASSERT_TRUE(process.waitForFinished(5000));
    ASSERT_EQ(process.exitCode(), 0);
}

QRect globalRect(const QWidget* widget, const QRect& local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// Where the name's text is drawn, in screen pixels.
QRect nameTextRect(const QLabel* name)
{
    const QRect text = QStyle::alignedRect(name->layoutDirection(), name->alignment(),
        name->fontMetrics().size(Qt::TextSingleLine, name->text()), name->contentsRect());
    return globalRect(name, text);
}

// Every sound row: the play button sits over the select button's trailing end, 10 px inside its right
// edge and vertically centred on it, clear of the name.
void expectPlayButtonsOverTheTrailingEnds(const QList<SoundRow*>& rows)
{
    ASSERT_EQ(rows.size(), 5);
    for (const SoundRow* row : rows) {
        SCOPED_TRACE(row->nameLabel()->text().toStdString());
        const QAbstractButton* play = row->playButton();
        const QWidget* select = row->selectButton();
        ASSERT_TRUE(play->isVisible());
        const QRect playRect = globalRect(play, play->rect());
        const QRect selectRect = globalRect(select, select->rect());
        EXPECT_EQ(playRect.size(), QSize(24, 24));
        EXPECT_TRUE(selectRect.contains(playRect));
        EXPECT_EQ(selectRect.right() - playRect.right(), 10);
        EXPECT_LE(std::abs(selectRect.center().y() - playRect.center().y()), 1);
        EXPECT_FALSE(playRect.intersects(nameTextRect(row->nameLabel())));
        EXPECT_EQ(play->accessibleName(), L10n::literal("Play %1").arg(row->nameLabel()->text()));
    }
}

// A click on a name selects that row's sound; the only sound is the one a new choice plays once. A
// click on the selected row's name plays nothing at all.
void expectClicksOnTheNamesSelect(SettingsRig& rig, const QList<SoundRow*>& rows)
{
    AppState& state = rig.state();
    for (SoundRow* row : { rows[3], rows[1] }) {
        SCOPED_TRACE(row->nameLabel()->text().toStdString());
        // The rows sit low in the column: scrolled into view as a user would.
        for (QWidget* up = row->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(row, 0, 40);
                break;
            }
        }
        settle();
        rig.rig.sounds.previewed.clear();
        clickAt(nameTextRect(row->nameLabel()).center());
        ASSERT_TRUE(waitUntil([&] { return state.criticalAlertSound() == row->sound(); }));
        settle();
        ASSERT_EQ(rig.rig.sounds.previewed.size(), 1u);
        EXPECT_EQ(rig.rig.sounds.previewed.front().sound, row->sound());
        EXPECT_TRUE(row->isSelected());

        rig.rig.sounds.previewed.clear();
        clickAt(nameTextRect(row->nameLabel()).center());
        QTest::qWait(300);
        EXPECT_TRUE(rig.rig.sounds.previewed.empty());
        EXPECT_EQ(state.criticalAlertSound(), row->sound());
    }
}

QList<SoundRow*> soundRows(const QWidget* top)
{
    QList<SoundRow*> rows = top->findChildren<SoundRow*>();
    std::sort(rows.begin(), rows.end(), [](SoundRow* a, SoundRow* b) { return a->sound() < b->sound(); });
    return rows;
}

}

TEST(SoundRowsX11Test, PlayButtonsSitAtTheTrailingEndInTheSettingsWindow)
{
    L10n::setLocale(QLocale(QStringLiteral("en_US")));
    SettingsRig rig;
    rig.state().setCriticalAlertSoundEnabled(true);
    rig.state().setCriticalAlertSound(CriticalAlertSound::clearBell);
    SettingsWindowController controller(rig.services(), nullptr);
    controller.show(rig.state());
    QWidget* window = controller.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();

    expectPlayButtonsOverTheTrailingEnds(soundRows(window));
    // A wider window moves every play button along with its row.
    window->resize(window->width() + 140, window->height());
    ASSERT_TRUE(waitUntil([&] { return soundRows(window).front()->selectButton()->width() > 300; }));
    settle();
    expectPlayButtonsOverTheTrailingEnds(soundRows(window));
    expectClicksOnTheNamesSelect(rig, soundRows(window));
    window->close();
}

TEST(SoundRowsX11Test, PlayButtonsSitAtTheTrailingEndInThePopover)
{
    L10n::setLocale(QLocale(QStringLiteral("en_US")));
    SettingsRig rig;
    rig.state().setCriticalAlertSoundEnabled(true);
    rig.state().setCriticalAlertSound(CriticalAlertSound::clearBell);
    rig.permissions->setHasCompletedOnboarding(true);
    ManualDelayScheduler scheduler;
    PopoverHost host(rig.state(), rig.rig.clock, &scheduler,
        PopoverContentFactory::standard(rig.state(), [&rig] { return rig.services(); }));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    host.setAnchorProvider([screen] { return QRect(screen.right() - 60, screen.top(), 24, 24); });
    host.makePanelIfNeeded();
    host.rootView()->openSettings();
    host.show();
    QWidget* panel = host.panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    settle();

    expectPlayButtonsOverTheTrailingEnds(soundRows(panel));
    expectClicksOnTheNamesSelect(rig, soundRows(panel));
    host.close();
    settle();
}
