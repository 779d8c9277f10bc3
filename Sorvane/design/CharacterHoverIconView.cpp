/*
 * Draws one character icon from a CharacterHoverIconSpec and animates it while active. A rotation
 * is driven by a steady clock from the moment it starts; a heartbeat scale and the coach arrow's
 * bob are driven by the wall-clock date. An AnimationDriver asks for repaints only while the view
 * is active, and each paint refreshes the frame date only when active. So stopping freezes the
 * beat on its last frame, while rotation and arrow go back to rest. Activation and showing restart
 * the rotation loop, and the drawing rect widens past the widget to cover the animation's farthest
 * reach.
 */
#include "design/CharacterHoverIconView.h"

#include "design/Animation.h"
#include "design/Environment.h"
#include "design/GenericHoverIcon.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

CharacterHoverIconView::CharacterHoverIconView(CharacterHoverIconSpec spec, bool isActive, SymbolFont font,
    QColor foreground, std::optional<double> frameWidth, QWidget* parent)
    : OverflowingWidget(parent)
    , m_spec(spec)
    , m_isActive(isActive)
    , m_font(font)
    , m_foreground(std::move(foreground))
    , m_frameWidth(frameWidth)
{
    // The icon only decorates: clicks and hovers go to the widgets underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Timeline icons redraw at up to 60 frames a second, and only while active.
    m_driver = new AnimationDriver(this, [this](double) { return m_isActive; });
    m_driver->setRepaint([this] { updateDrawing(); });
    m_frameDate = dateNow();
}

double CharacterHoverIconView::steadyNow() const
{
    return Environment::timeSource(this).steadySeconds();
}

double CharacterHoverIconView::dateNow() const
{
    return Environment::timeSource(this).date().secondsSinceReferenceDate;
}

void CharacterHoverIconView::startRotation()
{
    m_rotationStart = steadyNow();
}

void CharacterHoverIconView::setActive(bool isActive)
{
    // Repeated calls with the same state leave the running loop and its start time alone.
    if (isActive == m_isActive)
        return;
    m_isActive = isActive;
    // A new identity: back to rest without animation, then the loop starts afresh.
    m_rotationStart.reset();
    if (isActive) {
        startRotation();
        m_frameDate = dateNow();
    }
    m_driver->kick();
}

void CharacterHoverIconView::showEvent(QShowEvent* event)
{
    OverflowingWidget::showEvent(event);
    if (m_isActive) {
        startRotation();
        m_frameDate = dateNow();
    }
    m_driver->kick();
}

double CharacterHoverIconView::rotation() const
{
    // Returns 0 degrees, the rest pose, for other kinds, when inactive, or before a start time is
    // set.
    if (m_spec.kind != CharacterHoverIconSpec::Kind::rotation || !m_isActive || !m_rotationStart)
        return 0.0;
    const CubicBezier curve
        = m_spec.curve == CharacterHoverIconSpec::Curve::linear ? Easing::linear : Easing::easeInOut;
    const RepeatingAnimation loop { *m_rotationStart, m_spec.duration, curve, m_spec.autoreverses };
    // Scales the loop's progress by the target: for the stoic leaf, 8 degrees at full progress,
    // with 1.3 s legs.
    return m_spec.targetDegrees * loop.progress(steadyNow());
}

double CharacterHoverIconView::scale() const
{
    if (m_spec.kind != CharacterHoverIconSpec::Kind::beat)
        return 1.0;
    // A paused timeline keeps showing the frame it drew last.
    return m_spec.beat.scale(m_frameDate);
}

double CharacterHoverIconView::arrowOffset() const
{
    return coachArrowOffset(m_frameDate, m_isActive);
}

QSize CharacterHoverIconView::sizeHint() const
{
    // A frame width of 17.5 gives an 18 by 18 hint; without one, the symbol's point size is used.
    const int side = int(std::ceil(m_frameWidth.value_or(m_font.pointSize)));
    return { side, side };
}

QRectF CharacterHoverIconView::drawingRect() const
{
    const QPointF center = QRectF(rect()).center();
    const double side = m_font.pointSize;
    QRectF reach;
    switch (m_spec.kind) {
    case CharacterHoverIconSpec::Kind::rotation: {
        const double r = GenericHoverIcon::symbolReach(side, 1.0, m_spec.targetDegrees);
        reach = QRectF(center.x() - r, center.y() - r, 2 * r, 2 * r);
        break;
    }
    case CharacterHoverIconSpec::Kind::beat: {
        // The heart peaks at 1 + 0.19 = 1.19 of its size, so the reach covers the symbol at that
        // scale.
        const double peak = 1.0 + std::max(m_spec.beat.amplitude1, m_spec.beat.amplitude2);
        const double r = GenericHoverIcon::symbolReach(side, peak, 0.0);
        reach = QRectF(center.x() - r, center.y() - r, 2 * r, 2 * r);
        break;
    }
    case CharacterHoverIconSpec::Kind::rising: {
        // The sun, and the arrow at the top of its bob.
        const double arrowTop = coachArrowOffset(0, false) - coachArrowRise - coachArrowPointSize / 2;
        // arrowTop works out to −0.2 − 5.6 − 2.5 = −8.3, so the arrow's 5-point box starts 8.3
        // points above the centre.
        reach = QRectF(center.x() - side / 2, center.y() - side / 2, side, side)
            | QRectF(
                center.x() - coachArrowPointSize / 2, center.y() + arrowTop, coachArrowPointSize, coachArrowPointSize);
        break;
    }
    }
    // Joined with the widget rect so the drawing never reports less than the widget's own area.
    return reach | QRectF(rect());
}

void CharacterHoverIconView::setColorSource(std::function<QColor()> source)
{
    m_colorSource = std::move(source);
    // A new source changes the colour without any other trigger for a repaint.
    updateDrawing();
}

QColor CharacterHoverIconView::foreground() const
{
    return m_colorSource ? m_colorSource() : m_foreground;
}

void CharacterHoverIconView::paintDrawing(QPainter& painter)
{
    // Updated before scale() and arrowOffset() read it in this same paint.
    if (m_isActive)
        m_frameDate = dateNow();
    const QColor color = foreground();
    const QPointF center = QRectF(rect()).center();
    const QString symbol = QString::fromLatin1(m_spec.symbolName);
    switch (m_spec.kind) {
    case CharacterHoverIconSpec::Kind::rotation:
        GenericHoverIcon::paintSymbol(painter, symbol, center, m_font, color, 1.0, rotation());
        break;
    case CharacterHoverIconSpec::Kind::beat:
        GenericHoverIcon::paintSymbol(painter, symbol, center, m_font, color, scale(), 0.0);
        break;
    case CharacterHoverIconSpec::Kind::rising: {
        GenericHoverIcon::paintSymbol(painter, symbol, center, m_font, color);
        // The arrow keeps its own small bold size whatever the caller's font.
        const SymbolFont arrowFont { coachArrowPointSize, SymbolWeight::bold };
        GenericHoverIcon::paintSymbol(
            painter, QString::fromLatin1(coachArrowSymbol), center + QPointF(0, arrowOffset()), arrowFont, color);
        break;
    }
    }
}
