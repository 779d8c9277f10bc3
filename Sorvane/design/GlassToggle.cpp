/*
 * Draws an animated on/off switch and keeps its shown knob position separate from its bound value.
 * A click runs tap, which moves the knob at once with an eased animation and queues a write of the
 * value for later. setIsOn takes changes made elsewhere and snaps the knob without animation. The
 * knob and hover animations are read at one shared time on each paint. The driver keeps frames
 * coming while either animation runs. The track colour mixes from off to lit by knob progress, and
 * each end is first mixed by hover.
 */
#include "design/GlassToggle.h"

#include "design/Blur.h"
#include "design/Environment.h"
#include "design/Palette.h"
#include "design/PointingHandCursor.h"
#include "design/Shape.h"
#include "model/L10n.h"

#include <QLinearGradient>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>

namespace {

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

struct TrackStops {
    QColor start; // top-left
    QColor end; // bottom-right
};

// Mixes each stop on its own: t = 0 gives a and t = 1 gives b.
TrackStops blend(const TrackStops& a, const TrackStops& b, double t)
{
    return { mix(a.start, b.start, t), mix(a.end, b.end, t) };
}

}

GlassToggle::GlassToggle(bool isOn, QWidget* parent, PointingHandCursorCoordinator* coordinator)
    : QAbstractButton(parent)
    , m_isOn(isOn)
    , m_onTint(Palette::accent())
    , m_displayIsOn(isOn)
    , m_knob(isOn ? 1.0 : 0.0)
{
    setFixedSize(width, height);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(accessibilityValue());
    // The predicate keeps the driver repainting while either value is still moving at time t; each
    // animateTo is followed by kick() to start it again.
    m_driver = new AnimationDriver(this, [this](double t) { return m_knob.isAnimating(t) || m_hover.isAnimating(t); });
    auto* cursor = new PointingHandCursorModifier(this, coordinator);
    Q_UNUSED(cursor);
    // A click goes through tap, so the knob moves before the bound value changes.
    connect(this, &QAbstractButton::clicked, this, &GlassToggle::tap);
}

void GlassToggle::setIsOn(bool isOn)
{
    if (m_isOn == isOn)
        return;
    m_isOn = isOn;
    emit isOnChanged(isOn);
    // Mirrors a change made elsewhere; a change from our own tap finds the knob already there.
    if (m_displayIsOn != isOn)
        setDisplayIsOn(isOn, false);
}

void GlassToggle::setOnTint(const QColor& tint)
{
    m_onTint = tint;
    update();
}

QString GlassToggle::accessibilityValue() const
{
    return m_displayIsOn ? L10n::literal("On") : L10n::literal("Off");
}

QSize GlassToggle::sizeHint() const
{
    return QSize(width, height);
}

void GlassToggle::tap()
{
    // This flips the shown position rather than m_isOn, so a second click before the queued write
    // lands flips the knob back; both writes then arrive in order.
    const bool newValue = !m_displayIsOn;
    setDisplayIsOn(newValue, true);
    // Each tap writes back the value it chose, in order, on a later turn of the event loop.
    QPointer<GlassToggle> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, newValue] {
            // QPointer turns the call into a no-op if the widget was destroyed before the queued
            // call ran.
            if (self && self->m_isOn != newValue)
                self->setIsOn(newValue);
        },
        Qt::QueuedConnection);
}

void GlassToggle::setDisplayIsOn(bool on, bool animated)
{
    m_displayIsOn = on;
    if (animated)
        m_knob.animateTo(on ? 1.0 : 0.0, now(), Animation::easeOut(switchDuration));
    else
        m_knob.set(on ? 1.0 : 0.0);
    // The accessible description follows the knob rather than the bound value.
    setAccessibleDescription(accessibilityValue());
    m_driver->kick();
}

void GlassToggle::setHovering(bool hovering)
{
    if (m_isHovering == hovering)
        return;
    m_isHovering = hovering;
    m_hover.animateTo(hovering ? 1.0 : 0.0, now(), Animation::easeOut(switchDuration));
    m_driver->kick();
}

double GlassToggle::now() const
{
    return Environment::timeSource(this).steadySeconds();
}

void GlassToggle::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void GlassToggle::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void GlassToggle::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void GlassToggle::paintEvent(QPaintEvent*)
{
    // One time sample for both animations keeps the knob and hover in step within a frame.
    const double t = now();
    const double on = m_knob.value(t);
    const double hover = m_hover.value(t);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width, height);
    const QPainterPath capsule = Shape::capsule().path(track);

    const TrackStops off = blend(
        { Palette::glassFillRaised(), Palette::glassFill() }, { white(0.14), Palette::glassFillRaised() }, hover);
    const TrackStops lit = blend({ withOpacity(m_onTint, 0.95), withOpacity(m_onTint, 0.72) },
        { withOpacity(m_onTint, 1.0), withOpacity(m_onTint, 0.82) }, hover);
    // For example, with hover = 0 and on = 0.5, the top-left stop lies halfway between
    // glassFillRaised and the tint at 0.95 opacity.
    const TrackStops fill = blend(off, lit, on);
    QLinearGradient trackGradient(track.topLeft(), track.bottomRight());
    trackGradient.setColorAt(0, fill.start);
    trackGradient.setColorAt(1, fill.end);
    painter.fillPath(capsule, trackGradient);
    painter.strokePath(
        Shape::capsule().path(track, 0.25), QPen(mix(Palette::hairline(), withOpacity(m_onTint, 0.55), on), 0.5));

    // For example, knobSide = 22 − 6 = 16 and travel = 38 − 6 − 16 = 16, so the knob's left edge
    // runs from x = 3 when off to x = 19 when on.
    const double knobSide = height - 2 * knobPadding;
    const double travel = width - 2 * knobPadding - knobSide;
    const QRectF knob(knobPadding + travel * on, knobPadding, knobSide, knobSide);
    QPainterPath knobPath;
    knobPath.addEllipse(knob);
    // The shadow darkens from 0.12 opacity when off to 0.22 when on.
    Blur::drawShadow(painter, knobPath, QColor::fromRgbF(0, 0, 0, static_cast<float>(0.12 + (0.22 - 0.12) * on)), 2.0,
        QPointF(0, 1));
    QLinearGradient knobGradient(knob.topLeft(), knob.bottomRight());
    knobGradient.setColorAt(0, white(0.98));
    knobGradient.setColorAt(1, white(0.88));
    painter.fillPath(knobPath, knobGradient);
    QPainterPath knobEdge;
    // The ellipse is inset by half the 0.5 pen width, so the rim stroke stays inside the knob.
    knobEdge.addEllipse(knob.adjusted(0.25, 0.25, -0.25, -0.25));
    painter.strokePath(knobEdge, QPen(white(0.18 + (0.45 - 0.18) * on), 0.5));
}
