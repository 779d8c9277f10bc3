/*
 * Tests the tray status item. Covered are where statusItemAnchor places the anchor, the mapping
 * from load level and break type to a symbol name, and how the icon engine renders symbols. Then
 * MenuBarController's fixture tests check that the tray icon and tooltip follow
 * MenuBarPresentation updates. They call setup on an AppStateRig's state, deliver updates by
 * processing events, and compare the icon's cacheKey to tell a new image from a kept one. The last
 * test holds updates back while popover suppression is active and for a short grace after it ends.
 */
#include "app/AppState.h"
#include "menubar/MenuBarController.h"
#include "menubar/PopoverSuppression.h"
#include "menubar/StatusItemAnchor.h"
#include "menubar/StatusSymbolIconEngine.h"
#include "model/L10n.h"
#include "support/AppStateRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

TEST(StatusItemAnchorTest, PrefersTrayGeometryThenClickThenCorner)
{
    // The available area starts 24 pixels down, so its top-right pixel is (1919, 24).
    const QRect available(0, 24, 1920, 1056);
    struct Case {
        const char* name;
        QRect tray;
        std::optional<QPoint> click;
        QRect expected;
    };
    // Non-empty tray geometry wins even when a click is known. Without it, the click becomes a 1
    // by 1 rect. With neither, the anchor is the 1 by 1 rect at the available area's top-right
    // pixel: x = 0 + 1920 - 1 = 1919, y = 24.
    const Case cases[] = {
        { "tray geometry", QRect(1890, 0, 22, 22), QPoint(5, 5), QRect(1890, 0, 22, 22) },
        { "no geometry, a click", QRect(), QPoint(1500, 10), QRect(1500, 10, 1, 1) },
        { "empty geometry counts as none", QRect(1890, 0, 0, 0), QPoint(1500, 10), QRect(1500, 10, 1, 1) },
        { "nothing known", QRect(), std::nullopt, QRect(1919, 24, 1, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statusItemAnchor(c.tray, c.click, available), c.expected);
    }
}

TEST(StatusSymbolTest, BreakTypeWinsOverLevel)
{
    struct Case {
        CognitiveLoadLevel level;
        std::optional<RecoveryType> recovery;
        const char* symbol;
    };
    // Any break type overrides the level, even overloaded; breathe maps to "wind".
    const Case cases[] = {
        { CognitiveLoadLevel::fresh, std::nullopt, "circle.dotted" },
        { CognitiveLoadLevel::focused, std::nullopt, "circle" },
        { CognitiveLoadLevel::fatigued, std::nullopt, "circle.bottomhalf.filled" },
        { CognitiveLoadLevel::overloaded, std::nullopt, "exclamationmark.circle.fill" },
        { CognitiveLoadLevel::overloaded, RecoveryType::walk, "figure.walk" },
        { CognitiveLoadLevel::fresh, RecoveryType::run, "figure.run" },
        { CognitiveLoadLevel::fresh, RecoveryType::stretch, "figure.flexibility" },
        { CognitiveLoadLevel::fresh, RecoveryType::hydration, "drop.fill" },
        { CognitiveLoadLevel::fresh, RecoveryType::eyes, "eye.fill" },
        // The context menu shows "lungs.fill" for breathe; the tray icon does not.
        { CognitiveLoadLevel::fatigued, RecoveryType::breathe, "wind" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuBarController::statusSymbolName(c.level, c.recovery), QLatin1String(c.symbol));
}

TEST(StatusSymbolIconEngineTest, RendersEverySymbolAtTheAskedSizeAndNothingForAnUnknownOne)
{
    // Three symbols, each rendered at 22, 24 and 44 pixels.
    for (const char* name : { "circle.dotted", "wind", "exclamationmark.circle.fill" }) {
        for (int pixels : { 22, 24, 44 }) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(pixels));
            const QImage image = StatusSymbolIconEngine::tonedImage(QString::fromLatin1(name), pixels);
            ASSERT_EQ(image.size(), QSize(pixels, pixels));
            // Light glyph pixels and a dark rim both exist, so the symbol reads on either panel.
            bool light = false;
            bool dark = false;
            for (int y = 0; y < pixels; ++y) {
                for (int x = 0; x < pixels; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // A pixel counts as light when its alpha is above 120 and its lightness above
                    // 0.8, and as dark when its alpha is above 40 and its lightness below 0.2. One
                    // pixel of each anywhere in the image is enough.
                    light = light || (c.alpha() > 120 && c.lightnessF() > 0.8);
                    dark = dark || (c.alpha() > 40 && c.lightnessF() < 0.2);
                }
            }
            EXPECT_TRUE(light);
            EXPECT_TRUE(dark);
        }
    }
    // An unknown name still gives an image of the asked size, transparent at the centre pixel (11,
    // 11).
    const QImage unknown = StatusSymbolIconEngine::tonedImage(QStringLiteral("no.such.symbol"), 22);
    ASSERT_EQ(unknown.size(), QSize(22, 22));
    EXPECT_EQ(unknown.pixelColor(11, 11).alpha(), 0);
}

class MenuBarControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the locale so localised tooltips such as "Sorvane — Fresh" compare as written.
        L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        rig.make();
    }

    MenuBarPresentation& presentation() { return rig.state->menuBarPresentation(); }
    // Presentation updates reach the controller only once pending events are processed, which
    // these tests rely on.
    void deliver() { QCoreApplication::processEvents(); }
    // The cache key changes when a new icon is set, so an equal key means the image was kept.
    qint64 iconKey() const { return controller.statusItem()->icon().cacheKey(); }

    AppStateRig rig;
    MenuBarController controller;
};

TEST_F(MenuBarControllerTest, ShowsTheInitialStateAtOnce)
{
    // Setup shows the rig's initial fresh state at once, symbol and tooltip alike, without any
    // events.
    controller.setup(*rig.state, nullptr);
    ASSERT_NE(controller.statusItem(), nullptr);
    EXPECT_EQ(controller.lastStatusSymbolName(), QStringLiteral("circle.dotted"));
    EXPECT_EQ(controller.statusItem()->toolTip(), QStringLiteral("Sorvane — Fresh"));
    EXPECT_FALSE(controller.statusItem()->icon().isNull());
}

TEST_F(MenuBarControllerTest, ResetsTheImageOnlyWhenTheSymbolChanges)
{
    controller.setup(*rig.state, nullptr);
    const qint64 freshIcon = iconKey();

    // A change in text alone updates the tooltip but keeps the same icon.
    presentation().update(CognitiveLoadLevel::fresh, std::nullopt, QStringLiteral("Focus session: 1m"));
    deliver();
    EXPECT_EQ(controller.statusItem()->toolTip(), QStringLiteral("Focus session: 1m"));
    EXPECT_EQ(iconKey(), freshIcon);

    presentation().update(CognitiveLoadLevel::fresh, RecoveryType::breathe, QStringLiteral("Breathe — 2:00"));
    deliver();
    EXPECT_EQ(controller.lastStatusSymbolName(), QStringLiteral("wind"));
    const qint64 breatheIcon = iconKey();
    EXPECT_NE(breatheIcon, freshIcon);

    // A new countdown text keeps the wind image and changes only the tooltip.
    presentation().update(CognitiveLoadLevel::fresh, RecoveryType::breathe, QStringLiteral("Breathe — 1:59"));
    deliver();
    EXPECT_EQ(iconKey(), breatheIcon);
    EXPECT_EQ(controller.statusItem()->toolTip(), QStringLiteral("Breathe — 1:59"));

    presentation().update(CognitiveLoadLevel::focused, std::nullopt, QStringLiteral("Sorvane — Focused"));
    deliver();
    EXPECT_EQ(controller.lastStatusSymbolName(), QStringLiteral("circle"));
}

TEST_F(MenuBarControllerTest, ASecondSetupKeepsTheIconAndReplacesTheSubscription)
{
    controller.setup(*rig.state, nullptr);
    QSystemTrayIcon* first = controller.statusItem();
    // A second setup reuses the same QSystemTrayIcon and shows the same symbol.
    controller.setup(*rig.state, nullptr);
    EXPECT_EQ(controller.statusItem(), first);
    EXPECT_EQ(controller.lastStatusSymbolName(), QStringLiteral("circle.dotted"));

    // One real change sets a new image once; what follows without a change keeps it.
    const qint64 fresh = iconKey();
    presentation().update(CognitiveLoadLevel::fatigued, std::nullopt, QStringLiteral("Sorvane — Fatigued"));
    deliver();
    EXPECT_EQ(controller.lastStatusSymbolName(), QStringLiteral("circle.bottomhalf.filled"));
    const qint64 fatigued = iconKey();
    EXPECT_NE(fatigued, fresh);
    presentation().update(CognitiveLoadLevel::fatigued, std::nullopt, QStringLiteral("Focus session: 2m"));
    deliver();
    EXPECT_EQ(iconKey(), fatigued);

    // The last setup's presentation is the only one followed: the earlier one no longer reaches the icon.
    MenuBarPresentation other;
    // Binding another presentation stops updates from the rig's presentation; only the new one
    // moves the icon and tooltip.
    controller.bindPresentation(other);
    presentation().update(CognitiveLoadLevel::overloaded, std::nullopt, QStringLiteral("Sorvane — Overloaded"));
    deliver();
    EXPECT_EQ(iconKey(), fatigued);
    EXPECT_EQ(controller.statusItem()->toolTip(), QStringLiteral("Focus session: 2m"));
    other.update(CognitiveLoadLevel::focused, std::nullopt, QStringLiteral("Sorvane — Focused"));
    deliver();
    EXPECT_EQ(controller.lastStatusSymbolName(), QStringLiteral("circle"));
    EXPECT_EQ(controller.statusItem()->toolTip(), QStringLiteral("Sorvane — Focused"));
}

TEST_F(MenuBarControllerTest, TheIconCatchesUpWhenPopoverSuppressionEnds)
{
    controller.setup(*rig.state, nullptr);
    const qint64 fresh = iconKey();
    // While suppression is active, an update changes neither the symbol, the tooltip nor the icon.
    controller.popoverSuppression().begin();
    presentation().update(CognitiveLoadLevel::overloaded, RecoveryType::walk, QStringLiteral("Walk — 10:00"));
    deliver();
    EXPECT_EQ(controller.lastStatusSymbolName(), QStringLiteral("circle.dotted")) << "held back while suppressed";
    EXPECT_EQ(controller.statusItem()->toolTip(), QStringLiteral("Sorvane — Fresh"));
    EXPECT_EQ(iconKey(), fresh);

    controller.popoverSuppression().end();
    deliver();
    // Ending suppression starts a 0.3 s grace, during which the old symbol stays.
    EXPECT_EQ(controller.lastStatusSymbolName(), QStringLiteral("circle.dotted")) << "the grace still holds it";
    // The 0.3 s grace runs out on the controller's own timer.
    QElapsedTimer waited;
    waited.start();
    // Waits up to three seconds for the symbol to change. At least 250 ms must pass, which shows
    // the grace was not skipped while leaving slack below 300 ms.
    while (controller.lastStatusSymbolName() == QStringLiteral("circle.dotted") && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(waited.elapsed(), 250) << "not before the grace ran out";
    EXPECT_EQ(controller.lastStatusSymbolName(), QStringLiteral("figure.walk"));
    EXPECT_EQ(controller.statusItem()->toolTip(), QStringLiteral("Walk — 10:00"));
    EXPECT_NE(iconKey(), fresh);
}
