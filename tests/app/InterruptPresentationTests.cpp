/*
 * Checks the sizes and style that InterruptPresentation::forLevel picks for each trigger level,
 * with or without a known screen size.
 */
#include "app/InterruptPresentation.h"

#include <gtest/gtest.h>

// Worked sizes of the presentation rule (banner under the status item for the lower two levels, full
// screen for the upper two; the usable height is 90 % of the screen's).
TEST(InterruptPresentationTest, SizesPerLevelAndScreen)
{
    using S = InterruptPresentationStyle;
    struct Case {
        RecoveryTriggerLevel level;
        std::optional<QSizeF> screen;
        InterruptPresentation expected;
    };
    // On 1024x640 the usable height is 576, and 472.32, 391.68 and 518.4 are 0.82, 0.68 and 0.9 of
    // it; on 640x480 it is 432, giving 293.76 and 388.8. Without a screen the sizes match the
    // 1440x900 rows.
    const Case cases[] = {
        { RecoveryTriggerLevel::light, QSizeF(1440, 900), { S::banner, { 360, 216 }, { 360, 520 }, false } },
        { RecoveryTriggerLevel::recommended, QSizeF(1024, 640), { S::banner, { 360, 216 }, { 360, 472.32 }, false } },
        { RecoveryTriggerLevel::immersive, QSizeF(1440, 900), { S::modal, { 620, 480 }, { 620, 640 }, true } },
        { RecoveryTriggerLevel::highPriority, QSizeF(1024, 640), { S::modal, { 620, 391.68 }, { 620, 518.4 }, true } },
        { RecoveryTriggerLevel::highPriority, QSizeF(640, 480),
            { S::modal, { 506.88, 293.76 }, { 506.88, 388.8 }, true } },
        { RecoveryTriggerLevel::light, std::nullopt, { S::banner, { 360, 216 }, { 360, 520 }, false } },
        { RecoveryTriggerLevel::immersive, std::nullopt, { S::modal, { 620, 480 }, { 620, 640 }, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << rawValue(c.level) << " on "
            << (c.screen ? QStringLiteral("%1x%2").arg(c.screen->width()).arg(c.screen->height()).toStdString()
                         : "no screen"));
        // Sizes are compared within 1e-9, since the scaled values come from floating-point
        // products.
        const InterruptPresentation p = InterruptPresentation::forLevel(c.level, c.screen);
        EXPECT_EQ(p.style, c.expected.style);
        EXPECT_EQ(p.playsCriticalSound, c.expected.playsCriticalSound);
        EXPECT_NEAR(p.promptSize.width(), c.expected.promptSize.width(), 1e-9);
        EXPECT_NEAR(p.promptSize.height(), c.expected.promptSize.height(), 1e-9);
        EXPECT_NEAR(p.recoverySize.width(), c.expected.recoverySize.width(), 1e-9);
        EXPECT_NEAR(p.recoverySize.height(), c.expected.recoverySize.height(), 1e-9);
    }
}
