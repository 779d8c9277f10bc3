/*
 * Tests for OverflowingWidget, the base for components that paint past their own rect. The first
 * test covers each component at its widest frame, the second checks stacking order using plain
 * colour blocks, and the third checks clipping by a scroll viewport. Spill and Block are minimal
 * test widgets, while render and maximumDifference compare pictures pixel by pixel. worstFrames
 * pairs each component with the layout size it should report, plus a factory that builds the
 * component on the test's ManualAnimationTime and moves that clock to the component's widest
 * frame.
 */
#include "ManualAnimationTime.h"
#include "design/AwarenessRing.h"
#include "design/CharacterHoverIconView.h"
#include "design/Environment.h"
#include "design/GenericHoverIcon.h"
#include "design/HeroMarkGraphic.h"
#include "design/LottieView.h"
#include "design/OverflowingWidget.h"
#include "design/Palette.h"
#include "design/PlayfulHoverIcon.h"

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// A square that paints a white block reaching `spill` points past each side.
class Spill final : public OverflowingWidget {
public:
    explicit Spill(int side, int spill, QWidget* parent = nullptr)
        : OverflowingWidget(parent)
        , m_spill(spill)
    {
        setFixedSize(side, side);
    }

    // Side 20 with spill 10 gives a 40 × 40 drawing rect starting at (−10, −10).
    QRectF drawingRect() const override { return QRectF(rect()).adjusted(-m_spill, -m_spill, m_spill, m_spill); }

protected:
    void paintDrawing(QPainter& painter) override { painter.fillRect(drawingRect(), Qt::white); }

private:
    int m_spill;
};

class Block final : public QWidget {
public:
    Block(QColor color, QWidget* parent)
        : QWidget(parent)
        , m_color(std::move(color))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

QImage render(QWidget& widget, double dpr)
{
    // Pixel size is the widget size times dpr; rendering with DrawChildren but without
    // DrawWindowBackground leaves the black fill wherever nothing paints.
    QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int maximumDifference(const QImage& a, const QImage& b)
{
    // Largest single-channel difference over all pixels; both images are expected to be the same
    // size, since the loops walk only a's dimensions.
    int maximum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            maximum = std::max({ maximum, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    }
    return maximum;
}

// Each component at its widest frame, in a window on a clock the case sets.
struct WorstFrame {
    const char* name;
    QSize layoutSize; // what the layout must see
    bool callerSized; // the caller gives the size (sizeHint is a default)
    // Builds the component under the given parent and sets the clock, either before construction
    // or after it, depending on the case.
    std::function<OverflowingWidget*(ManualAnimationTime&, QWidget*)> make;
};

const double coachPeak = std::numbers::pi / 2 / 2.41660973353061; // the arrow at the top of its bob

std::vector<WorstFrame> worstFrames()
{
    return {
        { "breathing ring at 1.25", QSize(100, 100), true,
            [](ManualAnimationTime& clock, QWidget* parent) {
                auto* ring = new LottieView(LottieView::Style::breathing(1.0, 4.0), parent);
                ring->setFixedSize(100, 100);
                // Fixed at 100 × 100, then switched to scale 1.25 and moved on by 4.0, the style's
                // second argument.
                ring->setStyle(LottieView::Style::breathing(1.25, 4.0));
                clock.advance(4.0);
                return ring;
            } },
        { "heart at the beat's peak, in a frame tighter than the symbol", QSize(18, 18), false,
            [](ManualAnimationTime& clock, QWidget* parent) {
                // 1000 whole beat periods plus the a3 fraction of one, the peak the case name
                // refers to.
                clock.setDate(Date::fromReference(HoverBeat::heart.period * (1000 + HoverBeat::heart.a3)));
                return new CharacterHoverIconView(characterHoverIcon(MessagePersonality::friend_), true,
                    SymbolFont { 22, SymbolWeight::regular }, Palette::accent(), 18.0, parent);
            } },
        { "shield at the beat's peak, in a frame tighter than the symbol", QSize(18, 18), false,
            [](ManualAnimationTime& clock, QWidget* parent) {
                clock.setDate(Date::fromReference(HoverBeat::shield.period * (1000 + HoverBeat::shield.a3)));
                return new CharacterHoverIconView(characterHoverIcon(SensitivityPreset::strict), true,
                    SymbolFont { 22, SymbolWeight::regular }, Palette::accent(), 18.0, parent);
            } },
        { "coach at 13 pt without a frame", QSize(13, 13), false,
            [](ManualAnimationTime& clock, QWidget* parent) {
                // coachPeak plus 300 full bob periods, the same date the gallery uses.
                clock.setDate(Date::fromReference(coachPeak + 2 * std::numbers::pi / 2.41660973353061 * 300));
                return new CharacterHoverIconView(characterHoverIcon(MessagePersonality::coach), true,
                    SymbolFont { 13, SymbolWeight::regular }, Palette::accent(), std::nullopt, parent);
            } },
        { "awareness ring at the pulse's peak", QSize(120, 120), false,
            [](ManualAnimationTime& clock, QWidget* parent) {
                // A quarter of a pulse period past 1000 whole periods of pulsePeriod(3).
                clock.setDate(Date::fromReference(AwarenessRing::pulsePeriod(3) * (1000 + 0.25)));
                return new AwarenessRing(0.5, Palette::overloaded(), 120, 6, CognitiveLoadLevel::overloaded, parent);
            } },
        { "flat mark at the pulse's peak", QSize(120, 120), false,
            [](ManualAnimationTime& clock, QWidget* parent) {
                auto* mark = new HeroMarkGraphic(120, true, HeroMarkStyle::flat, parent);
                // Half a pulse cycle after the start is the moment the case name calls the pulse's
                // peak.
                clock.advance(HeroMarkGraphic::pulseHalfCycle);
                return mark;
            } },
        { "neon mark at the pulse's peak", QSize(60, 60), false,
            [](ManualAnimationTime& clock, QWidget* parent) {
                auto* mark = new HeroMarkGraphic(60, true, HeroMarkStyle::neonTube, parent);
                clock.advance(HeroMarkGraphic::pulseHalfCycle);
                return mark;
            } },
    };
}

}

// Layouts see the component's own size, and inside a parent no larger than that the whole drawing
// still shows: the window's picture equals the drawing painted without any clip.
TEST(OverflowingWidgetTest, ComponentsLayOutTheirSizeAndDrawPastItUnclipped)
{
    for (const WorstFrame& frame : worstFrames()) {
        SCOPED_TRACE(frame.name);
        // A fresh clock and window for each case, so no state carries from one frame to the next.
        ManualAnimationTime clock(500.0, Date::fromReference(1000));
        QWidget window;
        window.resize(300, 300);
        Environment::setTimeSource(&window, &clock);
        Environment::setReduceMotionOverride(&window, false);
        Environment::setAmbientAnimationsEnabled(&window, true);
        // tight is exactly the layout size, so anything visible outside it must come from the
        // overflow and not from its parent.
        auto* tight = new QWidget(&window);
        OverflowingWidget* component = frame.make(clock, tight);
        // Caller-sized components take the size they are given, so their sizeHint is only a
        // default and is not compared.
        if (!frame.callerSized) {
            EXPECT_EQ(component->sizeHint(), frame.layoutSize);
        }
        component->resize(frame.layoutSize);
        tight->setGeometry(QRect(
            QPoint(150, 150) - QPoint(frame.layoutSize.width(), frame.layoutSize.height()) / 2, frame.layoutSize));
        window.show();

        for (double dpr : { 1.0, 2.0 }) {
            SCOPED_TRACE(dpr);
            const QImage shown = render(window, dpr);
            QImage expected(window.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            expected.setDevicePixelRatio(dpr);
            expected.fill(Qt::black);
            {
                // The expected picture paints the drawing with no clip at tight's position, so any
                // clipping in the window shows up as a difference.
                QPainter painter(&expected);
                painter.translate(tight->pos());
                component->paintDrawingPart(painter);
            }
            // A tolerance of 2 per channel is allowed.
            EXPECT_LE(maximumDifference(shown, expected), 2);
            // The drawing reaches past the layout square, and no further than it says.
            const QRect layout(tight->pos() * dpr, frame.layoutSize * dpr);
            const QRect reach(
                (component->overflowRect().topLeft() + tight->pos()) * dpr, component->overflowRect().size() * dpr);
            bool beyondLayout = false;
            bool beyondReach = false;
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    // Pixels still at the black fill count as untouched.
                    if (expected.pixel(x, y) == qRgb(0, 0, 0))
                        continue;
                    beyondLayout |= !layout.contains(x, y);
                    beyondReach |= !reach.contains(x, y);
                }
            }
            // Some drawn pixel must lie outside the layout square, and every drawn pixel must lie
            // inside overflowRect.
            EXPECT_TRUE(beyondLayout);
            EXPECT_FALSE(beyondReach);
        }
    }
}

// The overflow sits where the widget sits in the stacking order: over what comes before it, under
// what comes after it; it follows the widget when it moves and goes when it hides.
TEST(OverflowingWidgetTest, OverflowKeepsTheWidgetsPlaceAndFollowsIt)
{
    QWidget window;
    window.resize(200, 100);
    // Red block on the left, a 20-point row at (40, 40) holding a spill that paints (30, 30)–(70,
    // 70), and a blue block on the right created last.
    auto* before = new Block(Qt::red, &window);
    before->setGeometry(0, 0, 100, 100);
    auto* row = new QWidget(&window);
    row->setGeometry(40, 40, 20, 20);
    auto* spill = new Spill(20, 10, row);
    auto* after = new Block(Qt::blue, &window);
    after->setGeometry(100, 0, 100, 100);
    window.show();

    QImage image = render(window, 1.0);
    EXPECT_EQ(image.pixelColor(35, 50), QColor(Qt::white)); // over the earlier block
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(25, 50), QColor(Qt::red));

    // After the move the drawing covers x 75–115, half of it over the red block and half under the
    // blue one.
    row->move(85, 40);
    image = render(window, 1.0);
    EXPECT_EQ(image.pixelColor(80, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(35, 50), QColor(Qt::red)); // nothing left behind
    EXPECT_EQ(image.pixelColor(108, 50), QColor(Qt::blue)); // under the later block

    // Hidden, the spill leaves the red block showing where its drawing was.
    spill->hide();
    image = render(window, 1.0);
    EXPECT_EQ(image.pixelColor(80, 50), QColor(Qt::red));
    spill->show();
    // In Qt, setParent leaves a widget hidden, which is why show is called again after it.
    spill->setParent(&window);
    spill->move(40, 40);
    spill->show();
    image = render(window, 1.0);
    EXPECT_EQ(image.pixelColor(32, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(80, 50), QColor(Qt::red));
}

// A scroll area's viewport is the limit: what is scrolled out of view stays out of view.
TEST(OverflowingWidgetTest, ScrollViewportClipsTheOverflow)
{
    QWidget window;
    window.resize(200, 200);
    // The viewport covers window (50, 50)–(150, 150); no frame and no scroll bars, so the viewport
    // fills the whole area.
    auto* area = new QScrollArea(&window);
    area->setGeometry(50, 50, 100, 100);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->resize(100, 300);
    // With both backgrounds off, only the spill paints inside the area.
    content->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    new Spill(20, 10, content);
    area->setWidget(content);
    // At (40, 0) in the content the spill's drawing spans window x 80–120 and y 40–80, so its top
    // 10 points lie above the viewport.
    area->widget()->findChild<Spill*>()->move(40, 0);
    window.show();

    QImage image = render(window, 1.0);
    EXPECT_EQ(image.pixelColor(95, 52), QColor(Qt::white));
    // (95, 45) is inside the drawing rect but above the viewport, so it must not be white.
    EXPECT_NE(image.pixelColor(95, 45), QColor(Qt::white)); // above the viewport
}
