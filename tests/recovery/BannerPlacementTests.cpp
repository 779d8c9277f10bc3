#include "recovery/BannerPlacement.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A 1920 x 1080 screen with a 24 px top panel, unless a case says otherwise.
const QRect topPanelArea(0, 24, 1920, 1056);

struct PlacementCase {
    const char* name;
    std::optional<QRect> anchor;
    QSize size;
    std::optional<QRect> area;
    QRect expected;
};

}

TEST(BannerPlacementTest, Table)
{
    const PlacementCase cases[] = {
        { "centred 5 px under the tray icon", QRect(1000, 0, 24, 24), QSize(360, 216), topPanelArea,
            QRect(832, 29, 360, 216) },
        { "a tray icon at the right edge keeps the panel 10 px inside", QRect(1890, 0, 24, 24), QSize(360, 216),
            topPanelArea, QRect(1920 - 10 - 360, 29, 360, 216) },
        { "a screen narrower than the panel plus margins starts 10 px from the left", QRect(300, 0, 24, 24),
            QSize(360, 216), QRect(0, 24, 350, 600), QRect(10, 29, 360, 216) },
        { "growing to the recovery height keeps the top", QRect(1000, 0, 24, 24), QSize(360, 520), topPanelArea,
            QRect(832, 29, 360, 520) },
        { "no room below: the bottom stops 10 px above the area's end and the top moves up", QRect(1000, 0, 24, 24),
            QSize(360, 520), QRect(0, 24, 1920, 500), QRect(832, 24 + 500 - 10 - 520, 360, 520) },
        { "no anchor: top-right corner of the available area", std::nullopt, QSize(360, 216), topPanelArea,
            QRect(1920 - 360 - 10, 29, 360, 216) },
        { "an empty anchor counts as none", QRect(1000, 0, 0, 0), QSize(360, 216), topPanelArea,
            QRect(1920 - 360 - 10, 29, 360, 216) },
        { "a bottom panel: the banner hangs above the tray icon", QRect(1000, 1056, 24, 24), QSize(360, 216),
            QRect(0, 0, 1920, 1056), QRect(832, 1056 - 5 - 216, 360, 216) },
        { "a bottom panel: growing keeps the bottom edge", QRect(1000, 1056, 24, 24), QSize(360, 520),
            QRect(0, 0, 1920, 1056), QRect(832, 1056 - 5 - 520, 360, 520) },
        { "no screen: unclamped under the anchor", QRect(1900, 0, 24, 24), QSize(360, 216), std::nullopt,
            QRect(1732, 29, 360, 216) },
        { "neither anchor nor screen: the origin", std::nullopt, QSize(360, 216), std::nullopt, QRect(0, 0, 360, 216) },
        { "a second screen to the right", QRect(3180, 0, 24, 24), QSize(360, 216), QRect(1920, 24, 1280, 1000),
            QRect(1920 + 1280 - 10 - 360, 29, 360, 216) },
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BannerPlacement::frame(c.anchor, c.size, c.area), c.expected);
    }
}
