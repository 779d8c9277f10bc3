/*
 * Tests design components: the glass toggle, button chrome, awareness and progress rings, glass
 * surfaces, tabular figures and the shared frame grid. Each window gets a manual clock through
 * Environment, so time.advance steps every easing and pulse exactly. Rendering tests paint widgets
 * into images and check pixels at computed points, such as the ring's dot and arc angles. Other
 * rendering tests compare whole images with difference, holding cached drawing within fixed
 * tolerances of uncached drawing. Toggle and button tests send synthetic enter and mouse events,
 * then drain posted events to see the deferred write-backs.
 */
#include "FakeCursorScheduler.h"
#include "ManualAnimationTime.h"
#include "design/Animation.h"
#include "design/AwarenessRing.h"
#include "design/Environment.h"
#include "design/GlassSurface.h"
#include "design/GlassToggle.h"
#include "design/HandwritingFont.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/ProgressRing.h"
#include "design/TabularFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

CognitiveLoadLevel level(int index)
{
    // Maps an index to the CognitiveLoadLevel at that position in the RawValueTraits entries.
    // There is no bounds check, so callers pass only indices 0 to 3.
    return RawValueTraits<CognitiveLoadLevel>::entries[static_cast<size_t>(index)].value;
}

void drainEvents()
{
    // Handling one posted event can post another, so several sendPostedEvents rounds run before
    // the final processEvents.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QImage renderWidget(QWidget* widget, double dpr = 1.0)
{
    // The image is allocated at physical size (widget size times dpr) and tagged with dpr, so the
    // widget paints in logical coordinates. The black fill gives a known background for reading
    // colours.
    QImage image(widget->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void sendMouse(QWidget* widget, QEvent::Type type, QPointF local, Qt::MouseButtons buttons)
{
    // Moves carry no button, while presses and releases use the left button. buttons gives the
    // state held after the event.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void enter(QWidget* widget, QPointF local)
{
    // The local point is passed as both the local and the scene position.
    QEnterEvent event(local, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &event);
}

// Widgets under test read their animation time from here.
class ComponentTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every widget under window reads its time from this clock, so steadySeconds and advance
        // drive all the animations the tests check.
        Environment::setTimeSource(&window, &time);
        window.resize(400, 300);
    }

    ManualAnimationTime time;
    QWidget window;
};

}

TEST_F(ComponentTest, ToggleTapFlipsTheKnobFirstAndTheValueOnTheNextTurn)
{
    auto* toggle = new GlassToggle(false, &window);
    window.show();
    QList<bool> written;
    QObject::connect(toggle, &GlassToggle::isOnChanged, [&](bool on) { written.append(on); });

    // A tap flips displayIsOn and the accessibility value at once. isOn and the signal wait for
    // posted events. The knob runs from 0 at the tap, to the easeOut value at 0.5 after 0.11 s, to
    // 1 after 0.22 s.
    toggle->click();
    EXPECT_TRUE(toggle->displayIsOn());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggle->accessibilityValue(), QStringLiteral("On"));
    EXPECT_DOUBLE_EQ(toggle->knobProgress(time.steadySeconds()), 0.0);
    time.advance(0.11);
    EXPECT_NEAR(toggle->knobProgress(time.steadySeconds()), Easing::easeOut.valueAt(0.5), 1e-9);
    time.advance(0.11);
    EXPECT_DOUBLE_EQ(toggle->knobProgress(time.steadySeconds()), 1.0);
    drainEvents();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(written, QList<bool> { true });
}

TEST_F(ComponentTest, TwoQuickTapsWriteBackInOrderAndEndAtTheLastTap)
{
    auto* toggle = new GlassToggle(false, &window);
    window.show();
    QList<bool> written;
    QObject::connect(toggle, &GlassToggle::isOnChanged, [&](bool on) { written.append(on); });

    // Both taps happen before the event loop runs, so each write-back is queued. They arrive in
    // order, true then false, and the toggle ends at the last tap's value.
    toggle->click();
    toggle->click();
    EXPECT_FALSE(toggle->displayIsOn()) << "the knob flipped twice";
    EXPECT_TRUE(written.isEmpty());
    drainEvents();
    EXPECT_EQ(written, (QList<bool> { true, false }));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->displayIsOn());
    EXPECT_EQ(toggle->accessibilityValue(), QStringLiteral("Off"));
}

TEST_F(ComponentTest, ToggleFollowsOutsideChangesWithoutAnimationAndIgnoresTapsWhenDisabled)
{
    auto* toggle = new GlassToggle(false, &window);
    window.show();
    // A change from outside moves the knob straight to 1, with no animation.
    toggle->setIsOn(true);
    EXPECT_TRUE(toggle->displayIsOn());
    EXPECT_DOUBLE_EQ(toggle->knobProgress(time.steadySeconds()), 1.0);

    toggle->setEnabled(false);
    // A disabled toggle ignores the tap: neither isOn nor displayIsOn changes, even after draining
    // events.
    toggle->click();
    drainEvents();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->displayIsOn());
}

TEST_F(ComponentTest, ToggleHoverEasesOutOverAFifthOfASecond)
{
    auto* toggle = new GlassToggle(false, &window);
    window.show();
    enter(toggle, QPointF(5, 5));
    EXPECT_TRUE(toggle->isHovering());
    // After 0.11 s, hover progress is the easeOut value at 0.5. After 0.31 s in total, it has
    // settled at 1.
    time.advance(0.11);
    EXPECT_NEAR(toggle->hoverProgress(time.steadySeconds()), Easing::easeOut.valueAt(0.5), 1e-9);
    time.advance(0.2);
    EXPECT_DOUBLE_EQ(toggle->hoverProgress(time.steadySeconds()), 1.0);
    EXPECT_EQ(toggle->size(), QSize(38, 22));
}

TEST_F(ComponentTest, ButtonWashAndShrinkFollowHoverAndPress)
{
    // The fake scheduler and the recording sink let the test read the cursor the coordinator
    // chose, through sink.current().
    FakeCursorScheduler scheduler;
    RecordingCursorSink sink(scheduler);
    PointingHandCursorCoordinator coordinator(scheduler, sink);
    auto* button = new QPushButton(QStringLiteral("Label"), &window);
    button->setFlat(true);
    button->setGeometry(10, 10, 120, 30);
    // apply installs chrome on the flat button and links it to the coordinator. The chrome gives
    // overlay opacity, wash opacity and scale as functions of time.
    InteractiveButtonChrome* chrome
        = PlainInteractiveButtonStyle(InteractiveHighlightShape::capsule()).apply(button, &coordinator);
    window.show();
    auto settled = [&] {
        const double t = time.steadySeconds();
        return std::tuple { chrome->overlayOpacity(t), chrome->washOpacity(t), chrome->scale(t) };
    };
    const QPointF centre(60, 15);

    enter(button, centre);
    EXPECT_TRUE(chrome->isHovering());
    EXPECT_EQ(sink.current(), QStringLiteral("hand"));
    time.advance(0.11);
    EXPECT_NEAR(chrome->overlayOpacity(time.steadySeconds()), Easing::easeOut.valueAt(0.5), 1e-9);
    time.advance(0.2);
    // With the pointer settled over the button: overlay 1, wash 0.05, scale 1.
    EXPECT_EQ(settled(), std::tuple(1.0, 0.05, 1.0));

    sendMouse(button, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    time.advance(0.3);
    // Holding the press raises the wash to 0.09 and shrinks the scale to 0.985.
    EXPECT_EQ(settled(), std::tuple(1.0, 0.09, 0.985));
    sendMouse(button, QEvent::MouseButtonRelease, centre, Qt::NoButton);
    time.advance(0.11);
    // 0.11 s after release, the scale is partway back, between 0.985 and 1.
    EXPECT_GT(chrome->scale(time.steadySeconds()), 0.985);
    EXPECT_LT(chrome->scale(time.steadySeconds()), 1.0);
    time.advance(0.2);
    EXPECT_EQ(settled(), std::tuple(1.0, 0.05, 1.0));

    // Disabling under the pointer: the claim goes at once, the wash fades over 0.22 s.
    button->setEnabled(false);
    // The coordinator's active tokens are empty right after disabling, even though the overlay is
    // still above 0.99.
    EXPECT_TRUE(coordinator.activeTokens().empty());
    EXPECT_FALSE(chrome->isHovering());
    EXPECT_GT(chrome->overlayOpacity(time.steadySeconds()), 0.99);
    time.advance(0.3);
    EXPECT_DOUBLE_EQ(chrome->overlayOpacity(time.steadySeconds()), 0.0);

    // A disabled button never claims the hand nor highlights.
    enter(button, centre);
    sendMouse(button, QEvent::MouseMove, centre, Qt::NoButton);
    EXPECT_TRUE(coordinator.activeTokens().empty());
    time.advance(0.3);
    EXPECT_DOUBLE_EQ(chrome->overlayOpacity(time.steadySeconds()), 0.0);
    delete button; // before the coordinator it reports to
}

TEST_F(ComponentTest, OnlyTheHighlightShapeTakesClicksAndHover)
{
    struct Case {
        const char* name;
        InteractiveHighlightShape shape;
        QPointF point;
        bool clicks;
    };
    // These points lie inside the bounding box but test the shape's edge. A capsule on a 160x40
    // button has end radius 20: (3,20) is 17 from the cap centre (20,20), inside, while (2,2) is
    // about 25.5 away, outside. For a corner radius of 12 centred at (12,12), (8,8) is about 5.7
    // away, inside, and (1,1) is about 15.6 away, outside.
    const std::vector<Case> cases {
        { "capsule centre", InteractiveHighlightShape::capsule(), QPointF(80, 20), true },
        { "capsule, transparent end inside the shape", InteractiveHighlightShape::capsule(), QPointF(3, 20), true },
        { "capsule, bounding-box corner", InteractiveHighlightShape::capsule(), QPointF(2, 2), false },
        { "rounded 12, transparent corner inside", InteractiveHighlightShape::roundedRect(12), QPointF(8, 8), true },
        { "rounded 12, bounding-box corner", InteractiveHighlightShape::roundedRect(12), QPointF(1, 1), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = new InteractiveButton(c.shape, &window);
        auto* row = new QHBoxLayout(button);
        // The margins keep the label away from every tested point except the centre, so the hits
        // land on the button itself.
        row->setContentsMargins(20, 10, 20, 10);
        row->addWidget(new QLabel(QStringLiteral("Label")));
        button->setGeometry(0, 0, 160, 40);
        window.show();
        int clicks = 0;
        QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
        sendMouse(button, QEvent::MouseMove, c.point, Qt::NoButton);
        EXPECT_EQ(button->chrome()->isHovering(), c.clicks);
        sendMouse(button, QEvent::MouseButtonPress, c.point, Qt::LeftButton);
        sendMouse(button, QEvent::MouseButtonRelease, c.point, Qt::NoButton);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // Each case deletes its button, so the next case's button is alone in the window.
        delete button;
    }
}

TEST(AwarenessRingTest, ArcEndAndPulseValuesPerLevelAtProgressZeroAndOne)
{
    // arcEnd leaves a gap at the top, and q is half of that gap.
    const double q = AwarenessRing::gapFraction / 2;
    struct Case {
        int level;
        double period;
        AwarenessRing::Pulse peak;
    };
    // Peaks from the pulse formulas at p = 1; the still ring is the same for every level.
    const std::vector<Case> cases {
        { 0, 3.2, { 0.14, 0.55, 10 } },
        { 1, 2.6, { 0.17, 0.60, 12 } },
        { 2, 2.0, { 0.20, 0.65, 14 } },
        { 3, 1.4, { 0.23, 0.70, 16 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_NEAR(AwarenessRing::pulsePeriod(c.level), c.period, 1e-12);
        const AwarenessRing::Pulse still = AwarenessRing::pulseAt(c.level, 0.0);
        EXPECT_NEAR(still.haloOpacity, 0.07, 1e-12);
        EXPECT_NEAR(still.glowOpacity, 0.3, 1e-12);
        EXPECT_NEAR(still.glowRadius, 5, 1e-12);
        const AwarenessRing::Pulse peak = AwarenessRing::pulseAt(c.level, 1.0);
        EXPECT_NEAR(peak.haloOpacity, c.peak.haloOpacity, 1e-12);
        EXPECT_NEAR(peak.glowOpacity, c.peak.glowOpacity, 1e-12);
        EXPECT_NEAR(peak.glowRadius, c.peak.glowRadius, 1e-12);
        // The sine peaks a quarter period in, bottoms out at three quarters and repeats.
        const double t0 = 7.0 * c.period;
        // pulseValue runs from 0 to 1: it is 1 a quarter period in, 0 at three quarters, and
        // repeats after each full period.
        EXPECT_NEAR(AwarenessRing::pulseValue(c.level, t0 + c.period / 4), 1.0, 1e-9);
        EXPECT_NEAR(AwarenessRing::pulseValue(c.level, t0 + 3 * c.period / 4), 0.0, 1e-9);
        EXPECT_NEAR(AwarenessRing::pulseValue(c.level, t0 + 0.3),
            AwarenessRing::pulseValue(c.level, t0 + 0.3 + c.period), 1e-9);
    }
    // arcEnd clamps progress to between 0.15 and 1, then maps it to (1 - 2q) * p + q. Progress 0
    // draws as 0.15, and 3 ends at 1 - q, the same as 1.
    EXPECT_DOUBLE_EQ(AwarenessRing::arcEnd(0.0), (1 - 2 * q) * 0.15 + q);
    EXPECT_DOUBLE_EQ(AwarenessRing::arcEnd(0.0), AwarenessRing::arcEnd(0.15));
    EXPECT_DOUBLE_EQ(AwarenessRing::arcEnd(1.0), 1.0 - q);
    EXPECT_DOUBLE_EQ(AwarenessRing::arcEnd(3.0), AwarenessRing::arcEnd(1.0));
}

TEST(AwarenessRingTest, PulseFramesSpreadOutWhereThePulseBarelyChanges)
{
    // frame is the shortest delay, one frame at the full pulseFrameRate.
    const double frame = 1.0 / AwarenessRing::pulseFrameRate;
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        const double period = AwarenessRing::pulsePeriod(level);
        const double crossing = 40.0 * period;
        const auto pulse = [level](double t) { return AwarenessRing::pulseValue(level, t); };
        // fastest is the largest change one full-rate frame can make, measured across the
        // mid-crossing where the sine is steepest.
        const double fastest = std::abs(pulse(crossing + frame / 2) - pulse(crossing - frame / 2));
        // Where the sine crosses its middle it changes fastest: frames come at the full rate there.
        EXPECT_NEAR(AwarenessRing::nextPulseFrameDelay(level, crossing - frame / 2), frame, 1e-9);

        // Two whole breaths from a start off the grid, across both turns.
        int frames = 0;
        // The walk starts 0.013 s off the grid and steps by whatever nextPulseFrameDelay returns.
        // Each delay must lie between one frame and longestPulseFrameInterval, and each step may
        // change the pulse by no more than fastest.
        for (double t = crossing + 0.013; t < crossing + 2 * period; ++frames) {
            const double delay = AwarenessRing::nextPulseFrameDelay(level, t);
            ASSERT_GE(delay, frame - 1e-9);
            ASSERT_LE(delay, AwarenessRing::longestPulseFrameInterval + 1e-9);
            EXPECT_LE(std::abs(pulse(t + delay) - pulse(t)), fastest + 1e-9) << "at " << t;
            t += delay;
        }
        // Spacing the frames out where the pulse is flat must save more than a fifth of the
        // full-rate frames over two periods.
        EXPECT_LT(frames, int(0.8 * AwarenessRing::pulseFrameRate * 2 * period));
    }
}

TEST_F(ComponentTest, RingDrawsItsDotAtTheArcEndAndPulsesOnlyWhereAllowed)
{
    for (int l = 0; l < 4; ++l) {
        for (double progress : { 0.0, 1.0 }) {
            SCOPED_TRACE(testing::Message() << "level " << l << " progress " << progress);
            auto* ring = new AwarenessRing(progress, Palette::color(level(l)), 120, 6, level(l), &window);
            ring->resize(ring->sizeHint());
            window.show();
            const QImage image = renderWidget(ring, 2.0);
            // arcEnd is a fraction of a turn. Subtracting 90° puts zero at twelve o'clock, and in
            // Qt's y-down coordinates the angle runs clockwise.
            const double theta = (AwarenessRing::arcEnd(progress) * 360.0 - 90.0) * std::numbers::pi / 180.0;
            const QPointF centre = QRectF(ring->rect()).center();
            const QPointF dot = centre + QPointF(std::cos(theta), std::sin(theta)) * 60.0 + QPointF(2, 2);
            // The point is doubled because the image was rendered at dpr 2.
            const QColor seen = image.pixelColor((dot * 2).toPoint());
            const QColor tint = Palette::color(level(l)).toRgb();
            EXPECT_NEAR(seen.red(), tint.red(), 6);
            EXPECT_NEAR(seen.green(), tint.green(), 6);
            EXPECT_NEAR(seen.blue(), tint.blue(), 6);
            delete ring;
        }
    }

    auto* ring = new AwarenessRing(0.5, Palette::overloaded(), 120, 6, level(3), &window);
    ring->show();
    // 100.25 periods puts the clock a quarter into a breath, where pulseValue is 1. A pulsing
    // level-3 ring should then show the peak glow radius of 16.
    time.setDate(Date::fromReference(AwarenessRing::pulsePeriod(3) * 100.25));
    // Without ambient animations enabled and reduce motion off, the ring stays still at radius 5.
    // Turning reduce motion back on restores the still values.
    EXPECT_FALSE(ring->isPulsing());
    EXPECT_DOUBLE_EQ(ring->currentPulse().glowRadius, 5.0);
    Environment::setAmbientAnimationsEnabled(&window, true);
    Environment::setReduceMotionOverride(&window, false);
    EXPECT_TRUE(ring->isPulsing());
    EXPECT_NEAR(ring->currentPulse().glowRadius, 16.0, 1e-6);
    Environment::setReduceMotionOverride(&window, true);
    EXPECT_FALSE(ring->isPulsing());
    EXPECT_DOUBLE_EQ(ring->currentPulse().haloOpacity, 0.07);
}

TEST_F(ComponentTest, RingsGlideToANewProgressOverNineTenthsOfASecond)
{
    auto* awareness = new AwarenessRing(0.2, Palette::focused(), 120, 6, level(1), &window);
    auto* progress = new ProgressRing(0.2, 8, Palette::walk(), &window);
    window.show();
    awareness->setProgress(0.8);
    progress->setProgress(0.8);
    time.advance(0.45);
    // Halfway through the 0.9 s glide from 0.2 to 0.8, both rings show exactly 0.5. At the end
    // they show 0.8.
    EXPECT_NEAR(awareness->displayedProgress(), 0.5, 1e-9);
    EXPECT_NEAR(progress->displayedProgress(), 0.5, 1e-9);
    time.advance(0.45);
    EXPECT_DOUBLE_EQ(awareness->displayedProgress(), 0.8);
    EXPECT_DOUBLE_EQ(progress->displayedProgress(), 0.8);
}

TEST_F(ComponentTest, ProgressRingShowsOnlyTheTrackAtZeroAndAFullArcAtOne)
{
    const QColor red(255, 0, 0);
    // Samples red 45 px from the centre of a 100x100 ring. Angles count clockwise from three
    // o'clock, so -90 is twelve o'clock.
    auto redAt = [&](double progress, double angleDegrees) {
        ProgressRing ring(progress, 10, red, &window);
        ring.setGeometry(0, 0, 100, 100);
        const QImage image = renderWidget(&ring);
        const double a = angleDegrees * std::numbers::pi / 180.0;
        return image.pixelColor(static_cast<int>(50 + 45 * std::cos(a)), static_cast<int>(50 + 45 * std::sin(a))).red();
    };
    // Clockwise from twelve o'clock: a quarter reaches three o'clock, not six.
    EXPECT_LT(redAt(0.0, -80), 30);
    // Negative progress draws no arc, only the track.
    EXPECT_LT(redAt(-0.5, 0), 30);
    EXPECT_GT(redAt(0.25, -45), 80);
    EXPECT_LT(redAt(0.25, 90), 30);
    // Full: faint just after the top, strong just before it.
    EXPECT_NEAR(redAt(1.0, -80), 0.4 * 255, 20);
    EXPECT_GT(redAt(1.0, -100), 235);
    // Progress 5 still draws a full arc: at six o'clock, red is above 120.
    EXPECT_GT(redAt(5.0, 90), 120);
}

TEST_F(ComponentTest, GlassStaysInsideItsShape)
{
    // Corner pixels of the 120x60 image fall outside every shape and must stay transparent, while
    // the centre pixel is painted.
    for (const Shape& shape : { Shape::capsule(), Shape::circle(), Shape::roundedRect(12) }) {
        QImage image(QSize(120, 60), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            GlassSurface { shape, Palette::fresh(), 0.1 }.paint(painter, QRectF(0, 0, 120, 60));
        }
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(119, 59)), 0);
        EXPECT_GT(qAlpha(image.pixel(60, 30)), 0);
    }

    // With zero margins, the content fills the card's rect exactly.
    auto* card = new GlassCard(16, QMarginsF(0, 0, 0, 0), Palette::fresh(), &window);
    auto* content = new QWidget;
    content->setMinimumSize(100, 40);
    card->layout()->addWidget(content);
    card->resize(card->sizeHint());
    window.show();
    drainEvents();
    EXPECT_EQ(content->geometry(), card->rect());
}

namespace {

struct Difference {
    int maximum { 0 };
    double mean { 0 };
};

// Per channel, over the whole image.
Difference difference(const QImage& a, const QImage& b)
{
    Difference result;
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (int d : { qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q) }) {
                result.maximum = std::max(result.maximum, std::abs(d));
                total += std::abs(d);
            }
        }
    }
    result.mean = total / (4.0 * a.width() * a.height());
    return result;
}

// The popover's backdrop, for glass to blend with.
QImage backdrop(QSize size, double dpr)
{
    // The image has physical size and paints in logical coordinates, so glass at any dpr blends
    // with the same gradient.
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    QLinearGradient gradient(QPointF(0, 0), QPointF(size.width(), size.height()));
    gradient.setColorAt(0, backdropTopColor(CognitiveLoadLevel::focused));
    gradient.setColorAt(1, backdropBottomColor(CognitiveLoadLevel::focused));
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), gradient);
    return image;
}

}

// The kept layers are placed, not redrawn; the picture stays within the golden tolerance of the
// layer-by-layer drawing (at most 6 levels, 0.25 on average).
TEST_F(ComponentTest, KeptLayersPaintWhatTheLayersDo)
{
    Environment::setAmbientAnimationsEnabled(&window, true);
    Environment::setReduceMotionOverride(&window, false);
    // Each combination compares paintDrawingPart against paintUncached: level 0 and 3, progress 0
    // and 0.62, dpr 1 and 2, and pulse phases a quarter and 0.6 of a period.
    for (int l : { 0, 3 }) {
        for (double progress : { 0.0, 0.62 }) {
            for (double dpr : { 1.0, 2.0 }) {
                SCOPED_TRACE(testing::Message() << "level " << l << " progress " << progress << " dpr " << dpr);
                auto* ring = new AwarenessRing(progress, Palette::color(level(l)), 120, 6, level(l), &window);
                ring->resize(ring->sizeHint());
                for (double quarter : { 0.25, 0.6 }) {
                    time.setDate(Date::fromReference(AwarenessRing::pulsePeriod(l) * (100 + quarter)));
                    QImage kept = backdrop(QSize(240, 240), dpr);
                    QImage drawn = kept.copy();
                    for (QImage* image : { &kept, &drawn }) {
                        QPainter painter(image);
                        // The 60 px offset places the ring well inside the 240x240 backdrop.
                        painter.translate(60, 60);
                        if (image == &kept)
                            ring->paintDrawingPart(painter);
                        else
                            ring->paintUncached(painter);
                    }
                    const Difference d = difference(kept, drawn);
                    EXPECT_LE(d.maximum, 6);
                    EXPECT_LT(d.mean, 0.25);
                }
                delete ring;
            }
        }
    }

    const GlassSurface surfaces[] = {
        { Shape::roundedRect(16), Palette::fresh(), 0.1 },
        { Shape::capsule(), Qt::transparent, 0.0, GlassProminence::standard, false },
        { Shape::circle(), Palette::breathe(), 0.06, GlassProminence::chrome, true },
    };
    // Whole and split pixels: the hairline's antialiasing reaches past the rectangle.
    for (const QRectF& rect : { QRectF(10, 10, 320, 80), QRectF(10.3, 9.6, 320, 80) }) {
        for (const GlassSurface& surface : surfaces) {
            for (double dpr : { 1.0, 2.0 }) {
                SCOPED_TRACE(testing::Message() << "dpr " << dpr << " x " << rect.x());
                QImage kept = backdrop(QSize(340, 100), dpr);
                QImage drawn = kept.copy();
                // Twice: the second paint comes from the cache.
                for (int pass = 0; pass < 2; ++pass) {
                    QPainter painter(&kept);
                    surface.paint(painter, rect);
                }
                {
                    QPainter painter(&drawn);
                    surface.paintUncached(painter, rect);
                    // The first painter is ended before a second one opens on the same image,
                    // because QPainter allows only one active painter per device.
                    painter.end();
                    QPainter again(&drawn);
                    surface.paintUncached(again, rect);
                }
                const Difference d = difference(kept, drawn);
                EXPECT_LE(d.maximum, 6);
                EXPECT_LT(d.mean, 0.25);
            }
        }
    }
}

// The application font has tabular default figures; Caveat's are proportional (its "5" and "9" are
// narrower than its "0"), so it takes the fixed cells.
TEST(TabularFiguresTest, TimesOfEveryDigitMeasureAndPlaceAlike)
{
    HandwritingFont::registerIfNeeded();
    ASSERT_TRUE(HandwritingFont::isAvailable());
    QFont countdown = QApplication::font();
    countdown.setPixelSize(38);
    countdown.setWeight(QFont::Light);
    struct Case {
        const char* name;
        QFont font;
        bool tabularByItself;
    };
    const Case table[] = {
        { "application font", countdown, true },
        { "Caveat", *HandwritingFont::font(38), false },
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const TabularFigures figures(c.font);
        EXPECT_EQ(figures.fontFiguresAreTabular(), c.tabularByItself);
        if (!c.tabularByItself) {
            // This makes sure the proportional case really has uneven widths, so the checks below
            // could fail.
            ASSERT_NE(QFontMetricsF(c.font).horizontalAdvance("5:55"), QFontMetricsF(c.font).horizontalAdvance("0:00"));
        }
        for (const char* time : { "1:11", "8:88", "5:59", "10:00" }) {
            // Turning every digit into 0 must leave the advance the same, for example "5:59"
            // against "0:00".
            const QString other = QString::fromLatin1(time).replace(QRegularExpression("[0-9]"), "0");
            EXPECT_DOUBLE_EQ(figures.advance(QString::fromLatin1(time)), figures.advance(other)) << time;
        }

        // Centred in a shown label, "5:55" and "5:00" put their first digit and colon on the same pixels.
        TabularFiguresLabel label;
        label.setFont(c.font);
        label.setAlignment(Qt::AlignCenter);
        label.setFixedSize(200, 60);
        label.show();
        const auto leftPart = [&](const QString& text) {
            label.setText(text);
            QApplication::processEvents();
            // Works out where the centred text starts, then crops up to the floor of that start
            // plus the width of "5:". The crop holds the first digit and the colon.
            const double start = (label.width() - figures.advance(text)) / 2;
            const int end = static_cast<int>(std::floor(start + figures.advance("5:")));
            return label.grab().toImage().copy(0, 0, end, label.height());
        };
        const QImage fives = leftPart("5:55");
        EXPECT_EQ(fives, leftPart("5:00"));
        int inked = 0;
        // Counting pixels that differ from the top-left corner makes sure the crops hold ink, not
        // two equal blank images.
        for (int y = 0; y < fives.height(); ++y)
            for (int x = 0; x < fives.width(); ++x)
                inked += fives.pixel(x, y) != fives.pixel(0, 0);
        EXPECT_GT(inked, 20);
        // The label's width hint is the ceiling of the advance of "0:00".
        EXPECT_EQ(label.sizeHint().width(), static_cast<int>(std::ceil(figures.advance("0:00"))));
    }
}

// Motions on the shared grid paint in the same frames: the grid ticks at the fastest rate any of
// them needs, a slower one takes every so many of its ticks at no less than its own rate, and the
// grid slows down when the fast one stops.
TEST_F(ComponentTest, FrameGridMotionsShareTheFastestOnesFrames)
{
    auto* widget = new QWidget(&window);
    const double start = time.steadySeconds();
    const double fastUntil = start + 0.99;
    const double slowUntil = start + 1.99;
    int fastFrames = 0;
    int slowFrames = 0;
    std::vector<quint64> fastTicks;
    std::vector<quint64> slowTicks;
    quint64 tick = 0;
    // The fast driver wants 17 frames a second and runs until 0.99 s. The slow one wants 8 and
    // runs until 1.99 s.
    AnimationDriver fast(
        widget, [&](double now) { return now < fastUntil; }, 17);
    AnimationDriver slow(
        widget, [&](double now) { return now < slowUntil; }, 8);
    fast.setOnFrameGrid(true);
    slow.setOnFrameGrid(true);
    fast.setRepaint([&] {
        ++fastFrames;
        fastTicks.push_back(tick);
    });
    slow.setRepaint([&] {
        ++slowFrames;
        slowTicks.push_back(tick);
    });
    slow.kick();
    // The grid rate follows the fastest running driver: 8 with only the slow one, 17 once the fast
    // one starts.
    EXPECT_EQ(FrameGrid::shared().framesPerSecond(), 8);
    fast.kick();
    EXPECT_EQ(FrameGrid::shared().framesPerSecond(), 17);
    EXPECT_TRUE(FrameGrid::shared().isRunning());
    fastTicks.clear();
    slowTicks.clear();
    fastFrames = slowFrames = 0;
    // Seventeen ticks of 1/17 s. The fast driver paints every tick and the slow one paints 8, each
    // on a tick the fast one also painted.
    for (int i = 0; i < 17; ++i) {
        time.advance(1.0 / 17);
        emit FrameGrid::shared().tick(++tick);
    }
    EXPECT_EQ(fastFrames, 17);
    EXPECT_EQ(slowFrames, 8);
    for (const quint64 t : slowTicks)
        EXPECT_NE(std::find(fastTicks.begin(), fastTicks.end(), t), fastTicks.end()) << t;
    // The fast motion ended on its last frame: the slow one now takes every tick of a slower grid.
    EXPECT_FALSE(fast.isRunning());
    EXPECT_EQ(FrameGrid::shared().framesPerSecond(), 8);
    slowFrames = 0;
    for (int i = 0; i < 4; ++i) {
        time.advance(1.0 / 8);
        emit FrameGrid::shared().tick(++tick);
    }
    EXPECT_EQ(slowFrames, 4);
    // After another second the slow driver's predicate is false. With no driver left, the grid
    // stops.
    time.advance(1.0);
    emit FrameGrid::shared().tick(++tick);
    EXPECT_FALSE(slow.isRunning());
    EXPECT_FALSE(FrameGrid::shared().isRunning());
}

// A countdown's glides repaint the ring from the moving end back to where its colour ramp changed
// by half a level; the ring they leave looks like one drawn at that progress.
TEST_F(ComponentTest, ProgressRingAfterGlidesLooksDrawnAnew)
{
    auto* gliding = new ProgressRing(0.3, 9, Palette::breathe(), &window);
    gliding->setGeometry(0, 0, 148, 148);
    window.show();
    quint64 tick = 0;
    double progress = 0.3;
    // A ten-minute break: a few frames a second, on the shared grid.
    for (int second = 1; second <= 90; ++second) {
        // Progress rises by 1/600 each second, from 0.3 to 0.45 over 90 s, with eight 0.125 s
        // ticks per second.
        progress = 0.3 + second / 600.0;
        gliding->setProgress(progress);
        for (int frame = 0; frame < 8; ++frame) {
            time.advance(0.125);
            ++tick;
            emit FrameGrid::shared().tick(tick);
        }
        // Rendering every seventh second repaints in the middle of glides, so later frames build
        // on partial repaints.
        if (second % 7 == 0)
            renderWidget(gliding);
    }
    ASSERT_DOUBLE_EQ(gliding->displayedProgress(), progress);
    ProgressRing fresh(progress, 9, Palette::breathe());
    fresh.setGeometry(0, 0, 148, 148);
    // The glided ring must match a freshly drawn one to within 1 level at most, and 0.05 on
    // average.
    const Difference d = difference(renderWidget(gliding), renderWidget(&fresh));
    EXPECT_LE(d.maximum, 1);
    EXPECT_LT(d.mean, 0.05);
}
