/*
 * Shows a symbol that breathes (scales) or sways (turns) while active. m_state holds the active
 * flag and the loop start. The AnimationDriver keeps repainting while the state is active, and
 * each frame computes scale and rotation from the time source at that moment, so no frame values
 * are stored. A change made while hidden is only kept in m_pendingActive and is applied in
 * showEvent. paintSymbol renders the symbol at its point size and applies the motion as a painter
 * transform.
 */
#include "design/GenericHoverIcon.h"

#include "design/Animation.h"
#include "design/Environment.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

GenericHoverIcon::GenericHoverIcon(bool isActive, PlayfulHoverAnimationSpec spec, QString systemName, SymbolFont font,
    QColor foreground, std::optional<double> frameWidth, QWidget* parent)
    : OverflowingWidget(parent)
    , m_spec(spec)
    , m_systemName(std::move(systemName))
    , m_font(font)
    , m_foreground(std::move(foreground))
    , m_frameWidth(frameWidth)
    , m_pendingActive(isActive)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The driver keeps frames coming only while the state is active; its argument is ignored.
    m_driver = new AnimationDriver(this, [this](double) { return m_state.isActive(); });
    m_driver->setRepaint([this] { updateDrawing(); });
}

void GenericHoverIcon::setActive(bool isActive)
{
    m_pendingActive = isActive;
    // While hidden, only the pending flag changes, so no loop runs off screen; showEvent picks it
    // up.
    if (!isVisible())
        return;
    m_state.setActive(isActive, now());
    m_driver->kick();
}

void GenericHoverIcon::setColorSource(std::function<QColor()> source)
{
    m_colorSource = std::move(source);
    updateDrawing();
}

QColor GenericHoverIcon::foreground() const
{
    // A colour source, when set, wins over the colour given at construction.
    return m_colorSource ? m_colorSource() : m_foreground;
}

void GenericHoverIcon::showEvent(QShowEvent* event)
{
    OverflowingWidget::showEvent(event);
    m_state.appear(m_pendingActive, now());
    m_driver->kick();
}

double GenericHoverIcon::now() const
{
    return Environment::timeSource(this).steadySeconds();
}

double GenericHoverIcon::progress() const
{
    // When inactive the progress is 0, so scale is 1 and rotation 0, which is the rest pose.
    if (!m_state.isActive())
        return 0.0;
    // The loop is rebuilt on each call from the state's loop start, so restarting the state
    // restarts the motion.
    const RepeatingAnimation loop { m_state.loopStart(), m_spec.halfCycle, Easing::easeInOut, true };
    return loop.progress(now());
}

double GenericHoverIcon::scale() const
{
    if (m_spec.kind != PlayfulHoverAnimationSpec::Kind::breathe)
        return 1.0;
    // With target 1.1 and progress 0.5, the scale is 1.05.
    return 1.0 + (m_spec.target - 1.0) * progress();
}

double GenericHoverIcon::rotation() const
{
    if (m_spec.kind != PlayfulHoverAnimationSpec::Kind::sway)
        return 0.0;
    // With a sway target of 8° and progress 0.25, the rotation is 2°.
    return m_spec.target * progress();
}

QSize GenericHoverIcon::sizeHint() const
{
    // The frame width is used if given, else the point size, rounded up: 17.2 gives 18.
    const int side = int(std::ceil(m_frameWidth.value_or(m_font.pointSize)));
    return { side, side };
}

double GenericHoverIcon::symbolReach(double side, double scale, double rotationDegrees)
{
    // Half the side, or half the diagonal once the square turns.
    const double half = side / 2 * scale;
    // Any turn other than exactly 0 is sized for the widest case, 45°: a side of 20 reaches 10
    // unturned and 14.14 turned.
    return rotationDegrees == 0.0 ? half : half * std::sqrt(2.0);
}

QRectF GenericHoverIcon::drawingRect() const
{
    const bool breathes = m_spec.kind == PlayfulHoverAnimationSpec::Kind::breathe;
    // A breathing target below 1 still counts as 1, so the reach never shrinks below the square.
    // Swaying uses the target angle at scale 1. The union keeps the result at least the widget's
    // rect.
    const double reach
        = symbolReach(m_font.pointSize, breathes ? std::max(1.0, m_spec.target) : 1.0, breathes ? 0.0 : m_spec.target);
    const QPointF center = QRectF(rect()).center();
    return QRectF(center.x() - reach, center.y() - reach, 2 * reach, 2 * reach) | QRectF(rect());
}

void GenericHoverIcon::paintSymbol(QPainter& painter, const QString& name, const QPointF& center,
    const SymbolFont& font, const QColor& color, double scale, double rotationDegrees)
{
    // The symbol is rendered at its own size and the animation applied as a transform, so the
    // symbol cache is not flooded with a size per frame.
    // Device pixels per point as the painter maps them: a widget rendered into a 2x image paints
    // through a painter whose device still reports its screen's ratio.
    const double dpr = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const QImage symbol = SymbolCatalog::image(name, font.pointSize, font.weight, color, dpr);
    // If no image comes back for the name, nothing is drawn.
    if (symbol.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Translate, then rotate, then scale, so the turn and the scale both happen about the symbol's
    // centre.
    painter.translate(center);
    painter.rotate(rotationDegrees);
    painter.scale(scale, scale);
    const double side = font.pointSize;
    // The image fills a square of the point size centred on the origin.
    painter.drawImage(QRectF(-side / 2, -side / 2, side, side), symbol);
    painter.restore();
}

void GenericHoverIcon::paintDrawing(QPainter& painter)
{
    paintSymbol(painter, m_systemName, QRectF(rect()).center(), m_font, foreground(), scale(), rotation());
}
