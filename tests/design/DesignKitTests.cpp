/*
 * Exercises the design kit's pieces one by one: text formatters, the main-queue dispatcher, easing
 * curves and animated values, shapes and path geometry, gradients, blurs, shadows and paint
 * layers, palette colours, per-window environment values, motion preference and the ambient pulse,
 * symbol rendering and its menu-bar cache, and window placement. Animations are driven by explicit
 * times, while dispatcher checks pump the real event loop through pumpUntil and widget checks rely
 * on Qt's show, hide and event delivery. Pixel checks render into QImages and measure alpha; the
 * fast blur is compared against plainBoxBlur, a reference that sums every box window afresh using
 * the same box sizes and rounding.
 */
#include "ManualAnimationTime.h"
#include "design/AmbientPulse.h"
#include "design/Animation.h"
#include "design/Blur.h"
#include "design/Environment.h"
#include "design/Formatters.h"
#include "design/MainQueue.h"
#include "design/MenuBarSymbolImageCache.h"
#include "design/MotionPreference.h"
#include "design/PaintLayer.h"
#include "design/Palette.h"
#include "design/PathGeometry.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"
#include "design/WindowHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <thread>

namespace {

// Reads the index-th entry of the level's raw-value table, so level(0) is its first entry; the
// index is not bounds-checked here and must lie within the table.
CognitiveLoadLevel level(int index)
{
    return RawValueTraits<CognitiveLoadLevel>::entries[static_cast<size_t>(index)].value;
}

// Processes events until done() or two seconds have passed.
template<typename Done> bool pumpUntil(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Delivers any events still posted after processEvents returns, so the next done() check
        // sees their effects.
        QCoreApplication::sendPostedEvents();
    }
    // Re-checks done() instead of returning false on timeout, so a condition met in the last slice
    // still counts.
    return done();
}

// Alpha-weighted centre of an image, in pixels.
QPointF alphaCentroid(const QImage& image)
{
    double sum = 0;
    double x = 0;
    double y = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int col = 0; col < image.width(); ++col) {
            const double a = qAlpha(image.pixel(col, row));
            sum += a;
            // Each pixel's alpha weights its centre, so a lone opaque pixel at column 0, row 0
            // gives (0.5, 0.5).
            x += a * (col + 0.5);
            y += a * (row + 0.5);
        }
    }
    // A fully transparent image has no weight and yields (0, 0).
    return sum > 0 ? QPointF(x / sum, y / sum) : QPointF();
}

}

// Under a minute, negatives included, reads "<1m"; minutes truncate (61.9 s gives 1m, 3599 s gives
// 59m), and from an hour on the text is hours and minutes with hours not wrapped at a day, so
// 93600 s is 26h 0m.
TEST(FormattersTest, CompactMinutes)
{
    const std::vector<std::pair<double, const char*>> cases {
        { 0, "<1m" },
        { 59.9, "<1m" },
        { -30, "<1m" },
        { -3600, "<1m" },
        { 60, "1m" },
        { 61.9, "1m" },
        { 3599, "59m" },
        { 3600, "1h 0m" },
        { 3660, "1h 1m" },
        { 3900, "1h 5m" },
        { 7199.9, "1h 59m" },
        { 93600, "26h 0m" },
        { 93660, "26h 1m" },
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(formatMinutes(seconds), QLatin1String(expected)) << seconds;
}

// Negatives clamp to 0:00; seconds truncate (59.9 s gives 0:59) and minutes never roll into hours,
// so 4500 s is 75:00 and 93600 s is 1560:00.
TEST(FormattersTest, Countdown)
{
    const std::vector<std::pair<double, const char*>> cases {
        { 0, "0:00" },
        { -5, "0:00" },
        { -0.5, "0:00" },
        { 5, "0:05" },
        { 59.9, "0:59" },
        { 60, "1:00" },
        { 600, "10:00" },
        { 4500, "75:00" },
        { 93600, "1560:00" },
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(formatDuration(seconds), QLatin1String(expected)) << seconds;
}

// The queued lambda is posted after runOnMainQueue returns yet runs first, so the closure waits
// one more pass of the event queue.
TEST(MainQueueTest, RunsOnTheSecondPassFromTheMainThread)
{
    QStringList order;
    runOnMainQueue([&] { order.append(QStringLiteral("closure")); });
    QMetaObject::invokeMethod(
        qApp, [&] { order.append(QStringLiteral("queued after")); }, Qt::QueuedConnection);
    // Checked before any event is processed, so runOnMainQueue must not call the closure inline
    // even on the main thread.
    EXPECT_TRUE(order.isEmpty()) << "ran before the call returned";
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList { QStringLiteral("queued after"), QStringLiteral("closure") }));
}

TEST(MainQueueTest, RunsOnTheMainThreadWhenCalledFromAWorker)
{
    QStringList order;
    QThread* ranOn = nullptr;
    // A plain std::thread rather than a QThread; both posts are made there in the same order as in
    // the main-thread case.
    std::thread worker([&] {
        runOnMainQueue([&] {
            ranOn = QThread::currentThread();
            order.append(QStringLiteral("closure"));
        });
        QMetaObject::invokeMethod(
            qApp, [&] { order.append(QStringLiteral("queued after")); }, Qt::QueuedConnection);
    });
    // Joining first guarantees both posts exist before the main thread processes events.
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    // The closure ran on the application's thread, not on the worker that queued it.
    EXPECT_EQ(ranOn, qApp->thread());
    EXPECT_EQ(order, (QStringList { QStringLiteral("queued after"), QStringLiteral("closure") }));
}

TEST(MainQueueTest, NothingRunsWhenTheContextIsGone)
{
    bool ran = false;
    bool sentinel = false;
    auto* context = new QObject;
    runOnMainQueue(context, [&] { ran = true; });
    // The context is deleted before any event is processed, so the closure tied to it must be
    // dropped.
    delete context;
    runOnMainQueue([&] { sentinel = true; });
    // The sentinel is queued the same way and later, so once it has run the context-bound closure
    // would already have run had it been kept.
    ASSERT_TRUE(pumpUntil([&] { return sentinel; }));
    EXPECT_FALSE(ran);
}

TEST(EasingTest, CurvesMatchTheirBezierDefinition)
{
    // Reference: the parametric curve sampled densely, independent of the solver.
    auto reference = [](double x1, double y1, double x2, double y2, double x) {
        double bestT = 0;
        double bestError = 1;
        // Scans t in steps of 1/200000, keeps the t whose x is closest to the target, then returns
        // y at that t.
        for (int i = 0; i <= 200000; ++i) {
            const double t = i / 200000.0;
            const double u = 1 - t;
            // Cubic Bezier x with P0 = 0 and P3 = 1, so only the two control-point terms and t
            // cubed remain.
            const double bx = 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t;
            if (std::abs(bx - x) < bestError) {
                bestError = std::abs(bx - x);
                bestT = t;
            }
        }
        const double u = 1 - bestT;
        return 3 * u * u * bestT * y1 + 3 * u * bestT * bestT * y2 + bestT * bestT * bestT;
    };
    for (double x : { 0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0 }) {
        // Control points (0.42, 0, 0.58, 1) for easeInOut and (0, 0, 0.58, 1) for easeOut; 1e-4
        // allows for the sampling grid.
        EXPECT_NEAR(Easing::easeInOut.valueAt(x), reference(0.42, 0, 0.58, 1, x), 1e-4) << x;
        EXPECT_NEAR(Easing::easeOut.valueAt(x), reference(0, 0, 0.58, 1, x), 1e-4) << x;
    }
    // easeInOut's control points are symmetric about the centre, so the midpoint maps exactly to
    // 0.5.
    EXPECT_DOUBLE_EQ(Easing::easeInOut.valueAt(0.5), 0.5);
    // Inputs outside 0 to 1 clamp to the curve's end values.
    EXPECT_DOUBLE_EQ(Easing::easeOut.valueAt(-1), 0.0);
    EXPECT_DOUBLE_EQ(Easing::easeOut.valueAt(2), 1.0);
}

TEST(AnimationTest, RetargetingStartsFromTheShownValueAndInstantSkips)
{
    AnimatedValue value(0.0);
    // Times are passed in explicitly; this animation starts at 10.0 and lasts 1 s.
    value.animateTo(1.0, 10.0, Animation::easeInOut(1.0));
    EXPECT_DOUBLE_EQ(value.value(10.0), 0.0);
    EXPECT_DOUBLE_EQ(value.value(10.5), 0.5);
    EXPECT_TRUE(value.isAnimating(10.5));
    // Retargeting at 10.5 starts the new animation from the shown 0.5, not from either end.
    value.animateTo(0.0, 10.5, Animation::easeInOut(1.0));
    EXPECT_DOUBLE_EQ(value.value(10.5), 0.5);
    // Half-way through the new 1 s leg, 0.5 eased towards 0 gives 0.5 × 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(value.value(11.0), 0.25);
    EXPECT_DOUBLE_EQ(value.value(11.5), 0.0);
    EXPECT_FALSE(value.isAnimating(11.5));

    // With instant mode on, animateTo jumps straight to the target; the mode is turned off again
    // right away so later animations are timed, and the jump already made stays.
    AnimationSettings::setInstant(true);
    value.animateTo(1.0, 20.0, Animation::easeOut(0.22));
    AnimationSettings::setInstant(false);
    EXPECT_DOUBLE_EQ(value.value(20.0), 1.0);
    EXPECT_FALSE(value.isAnimating(20.0));
}

TEST(AnimationTest, EndlessLoopReversesEachLeg)
{
    // Starts at 100 s with 2 s legs, linear and reversing: progress climbs 0 to 1 over 100 to 102
    // and falls back over 102 to 104.
    const RepeatingAnimation loop { 100.0, 2.0, Easing::linear, true };
    EXPECT_DOUBLE_EQ(loop.progress(100.0), 0.0);
    EXPECT_DOUBLE_EQ(loop.progress(101.0), 0.5);
    // 103 s is half-way through the second, reversed leg, giving 0.5 on the way down.
    EXPECT_DOUBLE_EQ(loop.progress(103.0), 0.5);
    EXPECT_DOUBLE_EQ(loop.progress(103.5), 0.25);
    // Elapsed 900.5 s is 450 whole legs plus 0.5 s; an even leg count puts it on a rising leg, so
    // 0.25 as at 100.5 s.
    EXPECT_DOUBLE_EQ(loop.progress(1000.5), 0.25);
    const RepeatingAnimation turn { 0.0, 5.0, Easing::linear, false };
    // Without reversing each 5 s cycle restarts at 0, so 7.5 s is half-way through the second
    // cycle.
    EXPECT_DOUBLE_EQ(turn.progress(7.5), 0.5);
}

TEST(ShapeTest, HitTestingFollowsTheOutlineNotTheBounds)
{
    struct Case {
        const char* name;
        Shape shape;
        QRectF rect;
        QPointF point;
        bool inside;
    };
    const std::vector<Case> cases {
        { "capsule centre", Shape::capsule(), QRectF(0, 0, 120, 30), QPointF(60, 15), true },
        { "capsule cap", Shape::capsule(), QRectF(0, 0, 120, 30), QPointF(2, 15), true },
        { "capsule corner", Shape::capsule(), QRectF(0, 0, 120, 30), QPointF(2, 2), false },
        { "capsule far corner", Shape::capsule(), QRectF(0, 0, 120, 30), QPointF(118, 28), false },
        { "rounded 12 corner", Shape::roundedRect(12), QRectF(0, 0, 200, 60), QPointF(1.5, 1.5), false },
        { "rounded 12 beside the corner", Shape::roundedRect(12), QRectF(0, 0, 200, 60), QPointF(12, 12), true },
        { "rounded 12 edge", Shape::roundedRect(12), QRectF(0, 0, 200, 60), QPointF(100, 0.5), true },
        // A continuous corner leaves the edge earlier than a circular one of the same radius.
        { "continuous corner", Shape::roundedRect(12), QRectF(0, 0, 200, 60), QPointF(8.5, 0.59), false },
        { "circle", Shape::circle(), QRectF(0, 0, 40, 40), QPointF(5, 5), false },
    };
    // A 120 × 30 capsule has ends of radius 15, so (2, 15) is inside its cap and (2, 2) outside;
    // (5, 5) lies about 21.2 from the 40 × 40 circle's centre, beyond its radius of 20.
    for (const Case& c : cases)
        EXPECT_EQ(c.shape.contains(c.rect, c.point), c.inside) << c.name;
    QPainterPath circular;
    circular.addRoundedRect(QRectF(0, 0, 200, 60), 12, 12);
    // The same point falls inside Qt's circular-corner rounded rect, which is what separates the
    // continuous corner from a circular one.
    EXPECT_TRUE(circular.contains(QPointF(8.5, 0.59)));
}

TEST(ShapeTest, ContinuousCornersAndTheirFallback)
{
    const QRectF rect(10, 20, 200, 60);
    const QPainterPath path = continuousRoundedRect(rect, 12);
    // The corner ramps stay inside the rect: the bounding box equals it exactly.
    EXPECT_EQ(path.boundingRect(), rect);
    // The path's first element sits 1.52866483 radii right of the left edge, about 18.34 for
    // radius 12.
    EXPECT_NEAR(path.elementAt(0).x, 10 + 12 * 1.52866483, 1e-9);
    // Half the short side leaves no room for the ramp: a capsule with circular ends.
    const QPainterPath pill = continuousCapsule(QRectF(0, 0, 38, 22));
    // The pill is 22 high, so its ends round off with radius 11: (0.5, 11) on the axis is inside,
    // (1, 1) beyond the rounded end.
    EXPECT_TRUE(pill.contains(QPointF(0.5, 11)));
    EXPECT_FALSE(pill.contains(QPointF(1, 1)));
    // Insetting shrinks the corner with the edge.
    const QPainterPath inner = Shape::roundedRect(12).path(rect, 0.25);
    // An inset of 0.25 moves each side in by 0.25.
    EXPECT_EQ(inner.boundingRect(), rect.adjusted(0.25, 0.25, -0.25, -0.25));
}

TEST(PathGeometryTest, ArcsRunClockwiseFromTheStartAngle)
{
    const QRectF square(0, 0, 100, 100);
    // From fraction 0 to 0.25 of a turn, starting at -90 degrees, which is the top in y-down
    // coordinates.
    const QPainterPath quarter = PathGeometry::circleArc(square, 0.0, 0.25, -90.0);
    EXPECT_NEAR(quarter.pointAtPercent(0).x(), 50, 1e-6);
    EXPECT_NEAR(quarter.pointAtPercent(0).y(), 0, 1e-6);
    // Ending at the right-hand point (100, 50) shows the quarter runs clockwise on screen, top to
    // right.
    EXPECT_NEAR(quarter.pointAtPercent(1).x(), 100, 1e-6);
    EXPECT_NEAR(quarter.pointAtPercent(1).y(), 50, 1e-6);
    // Equal start and end give an empty path.
    EXPECT_TRUE(PathGeometry::circleArc(square, 0.3, 0.3).isEmpty());

    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(100, 0);
    line.lineTo(100, 100);
    // The polyline is 200 long; trimming 0.25 to 0.75 keeps lengths 50 to 150, from (50, 0) round
    // the corner to (100, 50).
    const QPainterPath middle = PathGeometry::trimmed(line, 0.25, 0.75);
    EXPECT_NEAR(middle.length(), 100, 1e-6);
    EXPECT_NEAR(middle.pointAtPercent(0).x(), 50, 1e-6);
    EXPECT_NEAR(middle.pointAtPercent(1).y(), 50, 1e-6);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 100, 100));
    // Half of a circle of diameter 100 is 50π ≈ 157.08; the tolerance covers the Bezier
    // approximation of the ellipse.
    EXPECT_NEAR(PathGeometry::trimmed(circle, 0, 0.5).length(), 50 * std::numbers::pi, 0.05);
}

TEST(PathGeometryTest, AngularGradientRunsClockwiseAndKeepsEndColoursInTheGap)
{
    // Renders the gradient over black into a 201-pixel square and samples at radius 80 from the
    // centre; angles grow clockwise from three o'clock because y points down.
    auto colourAt = [](const QConicalGradient& gradient, double angleDegrees) {
        QImage image(201, 201, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.fillRect(image.rect(), gradient);
        painter.end();
        const double a = angleDegrees * std::numbers::pi / 180.0;
        return image.pixelColor(static_cast<int>(100 + 80 * std::cos(a)), static_cast<int>(100 + 80 * std::sin(a)));
    };
    const QGradientStops stops { { 0.0, QColor(0, 0, 0) }, { 1.0, QColor(255, 0, 0) } };
    // Full turn from the top: dark just clockwise of twelve, red just before it, half-way at six.
    const auto full = PathGeometry::clockwiseAngularGradient(QPointF(100.5, 100.5), -90, 270, stops);
    EXPECT_LT(colourAt(full, -85).red(), 20);
    EXPECT_GT(colourAt(full, -95).red(), 235);
    // Six o'clock is 180 degrees round, half the turn, so red is about 128; three o'clock at 90
    // degrees round gives about 64.
    EXPECT_NEAR(colourAt(full, 90).red(), 128, 8);
    EXPECT_NEAR(colourAt(full, 0).red(), 64, 8);
    // A quarter span: red at its end (three o'clock), red in the first half of the gap, dark in the
    // second half.
    const auto quarter = PathGeometry::clockwiseAngularGradient(QPointF(100.5, 100.5), -90, 0, stops);
    // -45 is half-way through the 90-degree span.
    EXPECT_NEAR(colourAt(quarter, -45).red(), 128, 8);
    EXPECT_GT(colourAt(quarter, 60).red(), 235);
    EXPECT_LT(colourAt(quarter, 200).red(), 20);
}

TEST(BlurTest, BlurSpreadsAndKeepsTheInk)
{
    QImage image(61, 61, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An 11 × 11 white square centred on pixel (30, 30) with 25 clear pixels on every side.
    QPainter(&image).fillRect(QRect(25, 25, 11, 11), Qt::white);
    const QImage before = image;
    Blur::gaussianBlur(image, 0.0);
    // Sigma 0 leaves the image exactly as it was.
    EXPECT_EQ(image, before);
    Blur::gaussianBlur(image, 4.0);
    double inkBefore = 0;
    double inkAfter = 0;
    for (int y = 0; y < 61; ++y) {
        for (int x = 0; x < 61; ++x) {
            inkBefore += qAlpha(before.pixel(x, y));
            inkAfter += qAlpha(image.pixel(x, y));
        }
    }
    // Total alpha stays within 2% of the original, so the blur spreads ink rather than losing or
    // adding it.
    EXPECT_NEAR(inkAfter / inkBefore, 1.0, 0.02);
    EXPECT_LT(qAlpha(image.pixel(30, 30)), 255);
    // (30, 20) is five pixels above the square's top row at 25, reached only through the spread.
    EXPECT_GT(qAlpha(image.pixel(30, 20)), 0);
    // Points 10 pixels either side of the centre must match, so the blur is symmetric both ways.
    EXPECT_EQ(qAlpha(image.pixel(30, 20)), qAlpha(image.pixel(30, 40)));
    EXPECT_EQ(qAlpha(image.pixel(20, 30)), qAlpha(image.pixel(40, 30)));
}

TEST(BlurTest, ShadowLandsUnderItsShapeAtAnyPixelRatioAndRadius)
{
    // Wide radii are blurred at a reduced resolution; the shadow must still sit where it belongs.
    for (double radius : { 3.0, 16.0 }) {
        for (double dpr : { 1.0, 2.0 }) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << " dpr " << dpr);
            QImage image(QSize(200, 200) * dpr, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.translate(10, 0);
            QPainterPath square;
            // Shifted right 10 by the translate and down 5 by the shadow offset, this square's
            // shadow covers (95, 95) to (105, 105), centred on (100, 100).
            square.addRect(QRectF(85, 90, 10, 10));
            Blur::drawShadow(painter, square, Qt::black, radius, QPointF(0, 5));
            painter.end();
            // Dividing by the pixel ratio turns the centroid into logical points, so both ratios
            // share one expected centre.
            const QPointF centre = alphaCentroid(image) / dpr;
            // The reduced-resolution blur of wide radii is exact to within a fraction of a point.
            const double tolerance = radius > 5 ? 0.75 : 0.05;
            EXPECT_NEAR(centre.x(), 100, tolerance);
            EXPECT_NEAR(centre.y(), 100, tolerance);
        }
    }
}

TEST(PaintLayerTest, BlendsMasksAndLandsInPlace)
{
    for (double dpr : { 1.0, 2.0 }) {
        SCOPED_TRACE(dpr);
        QImage image(QSize(40, 40) * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(QColor(100, 100, 100));
        QPainter painter(&image);
        // The translate puts the 30 × 30 layer at (5, 5) to (35, 35) and the 20-point circular
        // mask at (5, 5) to (25, 25), centred on (15, 15).
        painter.translate(5, 5);
        {
            // The checks expect the layer to composite onto the painter when it goes out of scope
            // at the closing brace, before painter.end().
            PaintLayer layer(painter, QRectF(0, 0, 30, 30));
            // Plus-lighter adds channels, so 50 red over a 100 grey ground gives 150.
            layer.setBlendMode(BlendMode::plusLighter);
            QPainterPath circle;
            circle.addEllipse(QRectF(0, 0, 20, 20));
            layer.setMask(circle);
            layer.painter().fillRect(QRectF(0, 0, 30, 30), QColor(50, 0, 0));
        }
        painter.end();
        auto at = [&](double x, double y) {
            // Converts logical coordinates to the device pixel at the current ratio.
            return image.pixelColor(static_cast<int>(x * dpr), static_cast<int>(y * dpr));
        };
        EXPECT_EQ(at(15, 15), QColor(150, 100, 100)); // inside the mask: added
        EXPECT_EQ(at(6, 6), QColor(100, 100, 100)); // layer's corner, outside the circular mask
        EXPECT_EQ(at(30, 15), QColor(100, 100, 100)); // outside the mask
        EXPECT_EQ(at(2, 15), QColor(100, 100, 100)); // outside the layer
    }
}

TEST(PaletteTest, LevelAndTypeColoursAndBackdrops)
{
    EXPECT_EQ(Palette::color(level(0)), QColor::fromRgbF(0.30F, 0.85F, 0.76F));
    EXPECT_EQ(Palette::color(level(3)), QColor::fromRgbF(0.95F, 0.65F, 0.35F));
    EXPECT_EQ(Palette::color(RecoveryType::breathe), QColor::fromRgbF(0.45F, 0.52F, 0.96F));
    // Levels 2 and 3 share a bottom backdrop colour but differ at the top.
    EXPECT_EQ(backdropBottomColor(level(2)), backdropBottomColor(level(3)));
    EXPECT_NE(backdropTopColor(level(2)), backdropTopColor(level(3)));
    EXPECT_EQ(backdropTopColor(RecoveryType::run), QColor::fromRgbF(0.20F, 0.08F, 0.07F));
    EXPECT_NEAR(Palette::accentGlow().alphaF(), 0.18, 1e-3);
    // The glow keeps the accent's RGB and differs only in alpha.
    EXPECT_EQ(Palette::accentGlow().rgb(), Palette::accent().rgb());
    EXPECT_NEAR(withOpacity(Palette::textPrimary(), 0.5).alphaF(), 0.47, 1e-3);
}

TEST(EnvironmentTest, ValuesComeFromTheNearestAncestorInTheSameWindow)
{
    QWidget root;
    auto* middle = new QWidget(&root);
    auto* leaf = new QWidget(middle);
    // With nothing set anywhere up the chain, ambient animations are off and there is no accent.
    EXPECT_FALSE(Environment::ambientAnimationsEnabled(leaf));
    EXPECT_FALSE(Environment::accentBlend(leaf).has_value());

    int notified = 0;
    // Counts environment-change events reaching leaf; returning false lets each event carry on to
    // the widget.
    struct Counter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == EnvironmentChangeEvent::eventType())
                ++*count;
            return false;
        }
    } counter;
    counter.count = &notified;
    leaf->installEventFilter(&counter);

    Environment::setAmbientAnimationsEnabled(&root, true);
    EXPECT_TRUE(Environment::ambientAnimationsEnabled(leaf));
    // Setting on root notifies the descendant leaf once.
    EXPECT_EQ(notified, 1);
    Environment::setAmbientAnimationsEnabled(&root, true);
    EXPECT_EQ(notified, 1) << "an unchanged value is not announced";
    // A value set on middle shadows root's for leaf, while root keeps its own.
    Environment::setAmbientAnimationsEnabled(middle, false);
    EXPECT_FALSE(Environment::ambientAnimationsEnabled(leaf));
    EXPECT_TRUE(Environment::ambientAnimationsEnabled(&root));

    Environment::setAccentBlend(&root, QColor(Qt::red));
    EXPECT_EQ(Environment::accentBlend(leaf), QColor(Qt::red));
    // An explicit nullopt on middle masks root's red for leaf, so a cleared accent is inherited
    // like any other value.
    Environment::setAccentBlend(middle, std::nullopt);
    EXPECT_FALSE(Environment::accentBlend(leaf).has_value());

    // A separate window (a dialog parented to the popover) is its own scope.
    auto* dialog = new QWidget(leaf, Qt::Window);
    // The Qt::Window flag makes dialog its own window, so root's enabled ambient setting does not
    // reach it even through leaf.
    EXPECT_FALSE(Environment::ambientAnimationsEnabled(dialog));

    ManualAnimationTime time(42.0);
    // A time source set on middle reaches leaf, while root, above it, still gets the system
    // source.
    Environment::setTimeSource(middle, &time);
    EXPECT_DOUBLE_EQ(Environment::timeSource(leaf).steadySeconds(), 42.0);
    EXPECT_EQ(&Environment::timeSource(&root), &AnimationTimeSource::system());
}

TEST(MotionPreferenceTest, EnvironmentOverrideWinsOverTheDesktop)
{
    // Surrounding spaces and letter case are ignored; empty or unknown text gives no override.
    const std::vector<std::pair<const char*, std::optional<bool>>> parsed {
        { "1", true },
        { "true", true },
        { " YES ", true },
        { "on", true },
        { "0", false },
        { "False", false },
        { "no", false },
        { "off", false },
        { "", std::nullopt },
        { "maybe", std::nullopt },
    };
    for (const auto& [text, expected] : parsed)
        EXPECT_EQ(MotionPreference::parseOverride(text), expected) << text;

    // No override, so the preference follows what the desktop reports.
    MotionPreference desktop(std::nullopt);
    int changes = 0;
    QObject::connect(&desktop, &MotionPreference::reduceMotionChanged, [&] { ++changes; });
    EXPECT_FALSE(desktop.reduceMotion());
    desktop.setSystemReduceMotion(true);
    // The repeated identical report changes nothing, so only one signal is emitted.
    desktop.setSystemReduceMotion(true);
    EXPECT_TRUE(desktop.reduceMotion());
    EXPECT_EQ(changes, 1);

    // Forced off: the desktop turning reduce motion on neither changes the result nor emits,
    // leaving the shared counter at 1.
    MotionPreference forcedOff(false);
    QObject::connect(&forcedOff, &MotionPreference::reduceMotionChanged, [&] { ++changes; });
    forcedOff.setSystemReduceMotion(true);
    EXPECT_FALSE(forcedOff.reduceMotion());
    EXPECT_EQ(changes, 1);
}

// Active needs all three of ambient on, motion not reduced and the view shown; dropping any one
// turns it off.
TEST(AmbientPulseTest, ActiveOnlyWhereAmbientIsOnMotionIsAllowedAndTheViewShows)
{
    struct Case {
        bool ambient;
        bool reduceMotion;
        bool shown;
        bool active;
    };
    const std::vector<Case> cases {
        { true, false, true, true },
        { true, true, true, false },
        { false, false, true, false },
        { false, true, true, false },
        { true, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "ambient " << c.ambient << " reduce " << c.reduceMotion << " shown " << c.shown);
        // A fresh window per case, so no environment value or pulse carries over.
        QWidget window;
        auto* view = new QWidget(&window);
        Environment::setAmbientAnimationsEnabled(&window, c.ambient);
        Environment::setReduceMotionOverride(&window, c.reduceMotion);
        auto* pulse = ambientPulse(view);
        if (c.shown)
            window.show();
        EXPECT_EQ(pulse->isActive(), c.active);
    }
}

TEST(AmbientPulseTest, FollowsChangesAndStopsWithoutAnimation)
{
    QList<std::pair<bool, bool>> emitted; // (active, animated); outlives the window's last Hide
    QWidget window;
    auto* view = new QWidget(&window);
    Environment::setReduceMotionOverride(&window, false);
    auto* pulse = ambientPulse(view);
    QObject::connect(pulse, &AmbientPulseModifier::activeChanged, [&](bool active, bool animated) {
        emitted.append({ active, animated });
    });
    window.show();
    // Shown, but ambient animations are off by default, so inactive.
    EXPECT_FALSE(pulse->isActive());

    Environment::setAmbientAnimationsEnabled(&window, true); // the popover shows
    Environment::setReduceMotionOverride(&window, true); // Reduce Motion turned on
    Environment::setReduceMotionOverride(&window, false);
    Environment::setAmbientAnimationsEnabled(&window, false); // the popover hides
    // Each change flips the pulse: starts are emitted animated, stops with animated false.
    EXPECT_EQ(
        emitted, (QList<std::pair<bool, bool>> { { true, true }, { false, false }, { true, true }, { false, false } }));

    // Set true by the view while ambient motion is off: put right at the next appearance.
    pulse->setActive(true);
    // The view's own setActive(true) while ambient is off does not stick: hiding and a later show
    // both leave it inactive.
    view->hide();
    EXPECT_FALSE(pulse->isActive());
    pulse->setActive(true);
    view->show();
    EXPECT_FALSE(pulse->isActive());

    // Removal stops it; coming back restarts it.
    Environment::setAmbientAnimationsEnabled(&window, true);
    // Turning ambient on while the view shows restarts the pulse.
    EXPECT_TRUE(pulse->isActive());
    view->hide();
    // Hiding stops it, and showing again restarts it.
    EXPECT_FALSE(pulse->isActive());
    view->show();
    EXPECT_TRUE(pulse->isActive());
}

TEST(SymbolCatalogTest, EverySymbolRendersTintedAtBothRatios)
{
    for (const QString& name : SymbolCatalog::names()) {
        SCOPED_TRACE(qPrintable(name));
        for (double dpr : { 1.0, 2.0 }) {
            const QImage image = SymbolCatalog::image(name, 20, SymbolWeight::regular, QColor(255, 0, 0), dpr);
            ASSERT_FALSE(image.isNull());
            // The width is in device pixels, 20 × ratio, while deviceIndependentSize stays 20.
            EXPECT_EQ(image.width(), static_cast<int>(20 * dpr));
            EXPECT_DOUBLE_EQ(image.deviceIndependentSize().width(), 20.0);
            int ink = 0;
            bool onlyRed = true;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (qAlpha(p) == 0)
                        continue;
                    ++ink;
                    // Every drawn pixel must have zero green and blue, so the red tint replaces
                    // the symbol's own colour.
                    onlyRed = onlyRed && qGreen(p) == 0 && qBlue(p) == 0;
                }
            }
            // More inked pixels than one row's width, so a symbol that renders as nothing or a
            // speck fails.
            EXPECT_GT(ink, image.width()) << "blank symbol";
            EXPECT_TRUE(onlyRed);
        }
    }
    // An unknown name gives a null image.
    EXPECT_TRUE(SymbolCatalog::image(QStringLiteral("no.such.symbol"), 20, SymbolWeight::bold, Qt::white, 1).isNull());
    // Every recovery type's symbol name must exist in the catalog.
    for (const auto& entry : RawValueTraits<RecoveryType>::entries)
        EXPECT_TRUE(SymbolCatalog::contains(symbolName(entry.value))) << entry.raw;
}

TEST(SymbolCatalogTest, HeavierWeightsUseMoreInkAndCutsPunchThrough)
{
    auto ink = [](const QImage& image) {
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qAlpha(image.pixel(x, y));
        return sum;
    };
    const QString walk = QStringLiteral("figure.walk");
    // Bold must use more than 1.5 times ultraLight's summed alpha; the × 3 / 2 is done in
    // integers.
    EXPECT_GT(ink(SymbolCatalog::image(walk, 40, SymbolWeight::bold, Qt::white, 1)),
        ink(SymbolCatalog::image(walk, 40, SymbolWeight::ultraLight, Qt::white, 1)) * 3 / 2);
    // The "=" punched into the solid circle leaves the centre clear.
    const QImage equal
        = SymbolCatalog::image(QStringLiteral("equal.circle.fill"), 48, SymbolWeight::regular, Qt::white, 1);
    // At 48 pixels (24, 21) falls in a punched bar of the "=" and is nearly clear, while (24, 24)
    // between the bars stays fully opaque.
    EXPECT_LT(qAlpha(equal.pixel(24, 21)), 40);
    EXPECT_EQ(qAlpha(equal.pixel(24, 24)), 255);
}

TEST(MenuBarSymbolImageCacheTest, CachesPerNameAndPixelRatio)
{
    const int before = MenuBarSymbolImageCache::cachedCount();
    const QImage once = MenuBarSymbolImageCache::image(QStringLiteral("circle.dotted"), 1.0);
    const QImage again = MenuBarSymbolImageCache::image(QStringLiteral("circle.dotted"), 1.0);
    // Same name and ratio give the same cacheKey, so the second call returns the stored image.
    EXPECT_EQ(once.cacheKey(), again.cacheKey());
    EXPECT_EQ(once.size(), QSize(20, 20));
    EXPECT_TRUE(MenuBarSymbolImageCache::isTemplate(once));

    const QImage sharp = MenuBarSymbolImageCache::image(QStringLiteral("circle.dotted"), 2.0);
    EXPECT_EQ(sharp.size(), QSize(40, 40));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(20, 20));
    // A different ratio is a separate entry, so the count rises by two.
    EXPECT_NE(sharp.cacheKey(), once.cacheKey());
    EXPECT_EQ(MenuBarSymbolImageCache::cachedCount(), before + 2);

    // A scale of 1.5 truncates to 30 pixels.
    EXPECT_EQ(MenuBarSymbolImageCache::image(QStringLiteral("wind"), 1.5).size(), QSize(30, 30));

    // An unknown name yields a null image and adds no entry: the count stays at before + 3, from
    // circle.dotted at 1.0 and 2.0 and wind at 1.5.
    EXPECT_TRUE(MenuBarSymbolImageCache::image(QStringLiteral("no.such.symbol"), 1.0).isNull());
    EXPECT_EQ(MenuBarSymbolImageCache::cachedCount(), before + 3);

    // Without a ratio argument the primary screen's ratio is used, truncated to whole pixels.
    const double screenRatio = QGuiApplication::primaryScreen()->devicePixelRatio();
    EXPECT_EQ(
        MenuBarSymbolImageCache::image(QStringLiteral("figure.walk")).width(), static_cast<int>(20 * screenRatio));
}

TEST(WindowHelpersTest, CentresOnTheAvailableAreaAndPinsLargeWindowsTopLeft)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect visible = screen->availableGeometry();
    QWidget small;
    small.resize(200, 100);
    centerOnVisibleFrame(&small, screen);
    // A window that fits is centred on the available area, which leaves out space the desktop
    // reserves, rather than on the full screen.
    EXPECT_EQ(small.frameGeometry().center(), visible.center());

    QWidget large;
    large.resize(visible.width() + 100, visible.height() + 50);
    centerOnVisibleFrame(&large, screen);
    // Larger than the available area both ways, it is pinned to that area's top-left corner.
    EXPECT_EQ(large.frameGeometry().topLeft(), visible.topLeft());

    QWidget revealed;
    revealed.resize(120, 80);
    revealed.setWindowOpacity(0.0);
    // The window ends up shown at opacity 1 although it started at 0.
    layoutCenterAndReveal(&revealed);
    EXPECT_TRUE(revealed.isVisible());
    EXPECT_DOUBLE_EQ(revealed.windowOpacity(), 1.0);
}

namespace {

// Three box passes done the plain way: every window summed afresh, transparent beyond the edges.
QImage plainBoxBlur(QImage image, double sigma)
{
    // Uses the same box sizes as the fast blur, each as a horizontal pass then a vertical one.
    for (int box : Blur::boxSizes(sigma)) {
        const int radius = (box - 1) / 2;
        // Fixed-point 2^32 / box: for box 5 it is 858993459, and a sum of 510 gives (510 ×
        // 858993459 + 2^31) >> 32 = 102, rounding to nearest.
        const quint64 reciprocal = (quint64(1) << 32) / quint64(box);
        for (bool vertical : { false, true }) {
            // Each pass reads from a copy of the previous result, so pixels already written don't
            // feed their neighbours' sums.
            const QImage in = image.copy();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    quint64 sum[4] = {};
                    for (int k = -radius; k <= radius; ++k) {
                        const QPoint p = vertical ? QPoint(x, y + k) : QPoint(x + k, y);
                        // Taps beyond the edge add nothing, yet the sum is still divided by the
                        // full box, so edges fade as if surrounded by transparency.
                        if (!in.rect().contains(p))
                            continue;
                        const QRgb c = in.pixel(p);
                        sum[0] += qAlpha(c), sum[1] += qRed(c), sum[2] += qGreen(c), sum[3] += qBlue(c);
                    }
                    int v[4];
                    for (int c = 0; c < 4; ++c)
                        v[c] = int((sum[c] * reciprocal + (quint64(1) << 31)) >> 32);
                    // sum[0] holds alpha, so it goes last in qRgba.
                    image.setPixel(x, y, qRgba(v[1], v[2], v[3], v[0]));
                }
            }
        }
    }
    return image;
}

}

// Flat and empty stretches are copied rather than averaged; the result must not show it.
TEST(BlurTest, FlatStretchesBlurAsEveryPixelWould)
{
    QImage image(83, 70, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // A flat field touching three edges, a ramp, a dot and a lone bright pixel.
        painter.fillRect(QRect(0, 30, 83, 40), QColor(40, 60, 90, 120));
        QLinearGradient ramp(0, 0, 30, 0);
        ramp.setColorAt(0, QColor(255, 200, 0, 200));
        ramp.setColorAt(1, Qt::transparent);
        painter.fillRect(QRect(40, 5, 30, 12), ramp);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(8.3, 6.6, 9, 7));
    }
    // Set after the painter closed at the end of its block.
    image.setPixel(75, 50, qRgba(250, 250, 250, 255));
    for (double sigma : { 0.8, 1.6, 4.0, 12.0 }) {
        SCOPED_TRACE(sigma);
        // Each sigma blurs a fresh copy, and plainBoxBlur takes its image by value, so the
        // original stays unblurred for the next sigma.
        QImage fast = image.copy();
        Blur::gaussianBlur(fast, sigma);
        // Exact equality: the fast path must match the summed reference bit for bit, in the flat
        // field and at the edges too.
        EXPECT_EQ(fast, plainBoxBlur(image, sigma));
    }
}
