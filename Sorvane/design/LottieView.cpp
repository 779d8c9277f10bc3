#include "design/LottieView.h"

#include "design/AmbientPulse.h"
#include "design/Environment.h"
#include "design/GenericHoverIcon.h"
#include "design/PaintLayer.h"
#include "design/Palette.h"
#include "design/RowBands.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>

namespace {

// Screen readers skip the illustration: it says nothing the text around it does not.
class HiddenAccessible final : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget* widget)
        : QAccessibleWidget(widget)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface* hiddenIllustration(const QString& className, QObject* object)
{
    if (className == QLatin1String("LottieView") && object && object->isWidgetType())
        return new HiddenAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}

int LottieView::rowBandsFor(Style style)
{
    // The breathing ring is placed from a kept picture, one span a row; the clouds' symbols are
    // filled as they are, their antialiased edges holding several spans a row.
    return style.kind == Style::Kind::breathing ? RowBands::rowsPerBand : RowBands::rowsPerOutlineBand;
}

LottieView::LottieView(Style style, QWidget* parent)
    : OverflowingWidget(parent)
    , m_style(style)
    , m_ringScale(style.scale)
    , m_reachScale(std::max(1.0, style.scale))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(hiddenIllustration);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setRowBands(rowBandsFor(style));
    m_driver = new AnimationDriver(this, [this](double now) { return m_ringScale.isAnimating(now); });
    m_driver->setRepaint([this] { updateDrawing(); });
    // The breathing ring's frames are frames the break screen's countdown and orb paint as well.
    m_driver->setOnFrameGrid(true);
    m_cloudTimer.setInterval(1000 / 30);
    connect(&m_cloudTimer, &QTimer::timeout, this, [this] { updateDrawing(); });
    m_pulse = ambientPulse(this);
    connect(
        m_pulse, &AmbientPulseModifier::activeChanged, this, [this](bool active, bool) { animatingChanged(active); });
}

bool LottieView::reduceMotion() const
{
    return Environment::reduceMotion(this);
}

double LottieView::now() const
{
    return Environment::timeSource(this).steadySeconds();
}

bool LottieView::isAnimating() const
{
    return m_pulse->isActive();
}

void LottieView::setStyle(Style style)
{
    const Style previous = m_style;
    m_style = style;
    m_frameTime.reset();
    setRowBands(rowBandsFor(style));
    if (style.kind == Style::Kind::breathing && previous.scale != style.scale) {
        const double shown = m_ringScale.value(now());
        if (reduceMotion()) {
            m_ringScale.set(style.scale);
        } else {
            // The ring's edge moves a dozen pixels in four to six seconds: a few frames a second
            // show that as smoothly as sixty.
            const double side = std::min(width(), height()) - ringLineWidth;
            const double travel = side / 2 * std::abs(style.scale - shown) * devicePixelRatioF();
            m_driver->setFramesPerSecond(AnimationDriver::framesPerSecondFor(travel, style.duration));
            m_ringScale.animateTo(style.scale, now(), Animation::easeInOut(style.duration));
        }
        const double reach = std::max({ 1.0, shown, style.scale });
        if (reach != m_reachScale) {
            m_reachScale = reach;
            drawingRectChanged();
        }
        m_driver->kick();
    }
    updateDrawing();
}

void LottieView::animatingChanged(bool animating)
{
    // Starting eases out from rest; stopping returns to rest at once.
    if (animating && !reduceMotion()) {
        m_cloudLoop = RepeatingAnimation { now(), cloudHalfCycle, Easing::easeInOut, true };
        if (m_style.kind == Style::Kind::clouds)
            m_cloudTimer.start();
    } else {
        m_cloudLoop.reset();
        m_cloudTimer.stop();
    }
    updateDrawing();
}

double LottieView::ringScale() const
{
    if (reduceMotion())
        return 1.0;
    return m_ringScale.value(now());
}

double LottieView::frameScale()
{
    // The paints of one frame follow each other within a millisecond or two; frames are tens of
    // milliseconds apart.
    constexpr double frameWindow = 0.004;
    const double time = now();
    if (!m_frameTime || std::abs(time - *m_frameTime) > frameWindow) {
        m_frameScale = ringScale();
        m_frameTime = time;
    }
    return m_frameScale;
}

double LottieView::cloudOffset() const
{
    return m_cloudLoop ? cloudDrift * m_cloudLoop->progress(now()) : 0.0;
}

QSize LottieView::sizeHint() const
{
    if (m_style.kind == Style::Kind::breathing)
        return { 120, 120 };
    const int width = int(std::ceil(2 * cloudPointSize + cloudSpacing));
    return { width, int(std::ceil(cloudPointSize)) };
}

bool LottieView::event(QEvent* event)
{
    if (event->type() == EnvironmentChangeEvent::eventType()) {
        m_frameTime.reset();
        updateDrawing();
    }
    return OverflowingWidget::event(event);
}

QRectF LottieView::drawingRect() const
{
    if (m_style.kind != Style::Kind::breathing)
        return rect();
    // The ring's outer edge at the largest scale it passes through.
    const QPointF center = QRectF(rect()).center();
    const double side = std::min(width(), height()) - ringLineWidth;
    const double reach = side / 2 * m_reachScale + ringLineWidth / 2;
    return QRectF(center.x() - reach, center.y() - reach, 2 * reach, 2 * reach) | QRectF(rect());
}

void LottieView::paintRing(QPainter& painter, const QPointF& center, double radius)
{
    const QColor color = withOpacity(Palette::accent(), 0.6);
    const double ratio = wholePixelRatio(painter);
    if (ratio == 0) {
        painter.fillPath(ringOutline(center, radius), color);
        return;
    }
    // The ring of a frame is filled once, into a kept picture, and placed pixel for pixel by the
    // widget and every piece of it: filling the outline anew for each of them, band by band, cost
    // more than all else the breathe screen draws.
    const RingKey key { ratio, center, radius, color };
    if (m_ringKey != key) {
        const double reach = radius + ringLineWidth / 2 + 1;
        const QRectF bounds(center.x() - reach, center.y() - reach, 2 * reach, 2 * reach);
        // On whole device pixels, so that the picture's pixels are the device's.
        const QRect pixels = QRectF(bounds.topLeft() * ratio, bounds.size() * ratio).toAlignedRect();
        m_ringOrigin = QPointF(pixels.topLeft()) / ratio;
        m_ring = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        m_ring.setDevicePixelRatio(ratio);
        m_ring.fill(Qt::transparent);
        QPainter ring(&m_ring);
        ring.setRenderHint(QPainter::Antialiasing);
        ring.translate(-m_ringOrigin);
        const QPainterPath& outline = ringOutline(center, radius);
        RowBands::paint(
            ring, outline.boundingRect().toAlignedRect(), [&] { ring.fillPath(outline, color); },
            RowBands::rowsPerOutlineBand);
        m_ringKey = key;
    }
    painter.drawImage(m_ringOrigin, m_ring);
}

const QPainterPath& LottieView::ringOutline(const QPointF& center, double radius)
{
    // Outlined once a frame.
    if (radius != m_outlineRadius || center != m_outlineCenter) {
        QPainterPathStroker stroker;
        stroker.setWidth(ringLineWidth);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        QPainterPath circle;
        circle.addEllipse(center, radius, radius);
        m_outline = stroker.createStroke(circle);
        m_outlineRadius = radius;
        m_outlineCenter = center;
    }
    return m_outline;
}

void LottieView::paintDrawing(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center = QRectF(rect()).center();
    if (m_style.kind == Style::Kind::breathing) {
        const double side = std::min(width(), height()) - ringLineWidth;
        // To a 256th of a point, as of the frame, so that the widget and its pieces, painted one
        // after the other, share one picture.
        const double radius = std::round(side / 2 * frameScale() * 256) / 256;
        paintRing(painter, center, radius);
        return;
    }
    const QColor color = withOpacity(Palette::accent(), 0.7);
    const SymbolFont font { cloudPointSize, SymbolWeight::regular };
    const double offset = cloudOffset();
    const double spread = (cloudPointSize + cloudSpacing) / 2;
    GenericHoverIcon::paintSymbol(
        painter, QStringLiteral("cloud.fill"), center + QPointF(-spread + offset, 0), font, color);
    GenericHoverIcon::paintSymbol(
        painter, QStringLiteral("cloud.sun.fill"), center + QPointF(spread - offset, 0), font, color);
}
