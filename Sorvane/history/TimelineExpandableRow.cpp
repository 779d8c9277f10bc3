/*
 * Hosts one timeline moment as a checkable button: a compact content widget that is always shown
 * and a detail area, with a divider, that is hidden while collapsed. A click only emits
 * toggleRequested() with the current state, and nextCheckState() does nothing, so the row opens or
 * closes only when its owner calls setExpanded(). Expanding and collapsing animate the detail
 * area's maximum height, unless animation is turned off or reduced motion is on. Hovering animates
 * a value between 0 and 1 that drives the highlight and the accent bar's opacity in paintEvent().
 */
#include "history/TimelineExpandableRow.h"

#include "design/Environment.h"
#include "design/GlassSurface.h"
#include "design/Palette.h"
#include "design/PointingHandCursor.h"
#include "design/Shape.h"

#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr double accentRestOpacity = 0.55;
constexpr double accentHoverOpacity = 0.75;

}

TimelineExpandableRow::TimelineExpandableRow(
    std::optional<QColor> accent, bool dimmed, QWidget* content, QWidget* detail, QWidget* parent)
    : QAbstractButton(parent)
    , m_accent(std::move(accent))
    , m_dimmed(dimmed)
{
    // Checkable so that assistive tools read an expanded row as selected; only the owner changes it.
    setCheckable(true);
    // Reached with Tab, but a mouse press does not move keyboard focus to the row.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* outer = new QVBoxLayout(this);
    // The 12 px side margins are why detailHeight() falls back to the row width minus 24.
    outer->setContentsMargins(12, 9, 12, 9);
    outer->setSpacing(0);

    // The parts show tooltips but take no clicks: presses fall through to the row.
    auto* body = new QWidget(this);
    outer->addWidget(body);
    if (m_dimmed) {
        // Only the content fades; the background and the accent bar stay as they are.
        auto* fade = new QGraphicsOpacityEffect(body);
        fade->setOpacity(dimmedOpacity);
        body->setGraphicsEffect(fade);
    }
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    content->setParent(body);
    stack->addWidget(content);

    m_detailArea = new QWidget(body);
    auto* detailStack = new QVBoxLayout(m_detailArea);
    detailStack->setContentsMargins(0, 8, 0, 0);
    detailStack->setSpacing(8);
    auto* divider = new QFrame(m_detailArea);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    divider->setBackgroundRole(QPalette::Window);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, Palette::hairline());
    divider->setPalette(dividerPalette);
    detailStack->addWidget(divider);
    detail->setParent(m_detailArea);
    detailStack->addWidget(detail);
    stack->addWidget(m_detailArea);
    // Starts hidden to match m_expanded being false.
    m_detailArea->setVisible(false);

    m_reveal = new QVariantAnimation(this);
    m_reveal->setEasingCurve(QEasingCurve::InOutQuad);
    // Each animation step caps the detail area's height, which clips it while it grows or shrinks.
    connect(m_reveal, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_detailArea->setMaximumHeight(value.toInt()); });
    // At the end the cap is lifted so the detail can follow later size changes, and a collapsed
    // detail is hidden so it takes no space.
    connect(m_reveal, &QVariantAnimation::finished, this, [this] {
        m_detailArea->setMaximumHeight(QWIDGETSIZE_MAX);
        m_detailArea->setVisible(m_expanded);
    });

    // The driver is given a check for whether the hover value is still moving at a given time.
    m_driver = new AnimationDriver(this, [this](double t) { return m_hover.isAnimating(t); });
    pointingHandCursor(this);
    // Sends the state before the click; the owner decides the new one.
    connect(this, &QAbstractButton::clicked, this, [this] { emit toggleRequested(m_expanded); });
}

void TimelineExpandableRow::setExpanded(bool expanded, bool animated)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    setChecked(expanded);
    // Stops any reveal in flight; the new one then starts from wherever the old one left off.
    m_reveal->stop();
    const bool instant = !animated || AnimationSettings::instant() || Environment::reduceMotion(this);
    if (instant) {
        m_detailArea->setMaximumHeight(QWIDGETSIZE_MAX);
        m_detailArea->setVisible(expanded);
        return;
    }
    // Continues from the current height when reversing mid-way: collapsing while opening at 40 of
    // 120 px animates from 40 to 0.
    const int from = m_detailArea->isVisible() ? m_detailArea->height() : 0;
    m_detailArea->setMaximumHeight(from);
    // Kept visible even while collapsing so the shrink can be seen; the finished handler hides it.
    m_detailArea->setVisible(true);
    m_reveal->setStartValue(from);
    m_reveal->setEndValue(expanded ? detailHeight() : 0);
    // 0.18 s becomes 180 ms.
    m_reveal->setDuration(static_cast<int>(toggleDuration * 1000));
    m_reveal->start();
}

int TimelineExpandableRow::detailHeight() const
{
    // Before the first layout the detail area has no width yet, so the row's width without its
    // side margins stands in.
    const int width = m_detailArea->width() > 0 ? m_detailArea->width() : this->width() - 24;
    QLayout* layout = m_detailArea->layout();
    // Height-for-width lets wrapped detail lines report the height they need at this width.
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

double TimelineExpandableRow::accentOpacity() const
{
    // Example: halfway through the hover animation, 0.55 + 0.20 × 0.5 = 0.65.
    return accentRestOpacity + (accentHoverOpacity - accentRestOpacity) * m_hover.value(now());
}

QSize TimelineExpandableRow::sizeHint() const
{
    return layout()->totalSizeHint();
}

QSize TimelineExpandableRow::minimumSizeHint() const
{
    return layout()->totalMinimumSize();
}

void TimelineExpandableRow::nextCheckState()
{
    // The owner decides through setExpanded(); a click alone changes nothing.
}

bool TimelineExpandableRow::hitButton(const QPoint& position) const
{
    // Only presses inside the rounded shape count, not in the cut-off corners.
    return Shape::roundedRect(cornerRadius).contains(QRectF(rect()), QPointF(position));
}

double TimelineExpandableRow::now() const
{
    return Environment::timeSource(this).steadySeconds();
}

void TimelineExpandableRow::setHovering(bool hovering)
{
    if (m_isHovering == hovering)
        return;
    m_isHovering = hovering;
    // Eases toward 1 on enter and 0 on leave over 0.22 s; the driver is kicked so repaints follow
    // the moving value.
    m_hover.animateTo(hovering ? 1.0 : 0.0, now(), Animation::easeOut(hoverDuration));
    m_driver->kick();
}

void TimelineExpandableRow::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void TimelineExpandableRow::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void TimelineExpandableRow::paintEvent(QPaintEvent*)
{
    const double hover = m_hover.value(now());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const Shape shape = Shape::roundedRect(cornerRadius);

    // The glass background is always painted; the hover fill and the hairline on top of it scale
    // with the hover value, so they are absent at rest.
    GlassSurface { shape, Qt::transparent, 0.1, GlassProminence::standard, true }.paint(painter, bounds);
    if (hover > 0) {
        painter.fillPath(shape.path(bounds), withOpacity(Palette::glassFillRaised(), hover));
        const double inset = 0.25;
        painter.setPen(QPen(withOpacity(Palette::hairlineBright(), hover), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape.path(bounds, inset));
    }
    if (m_accent) {
        // A 3 × 18 px bar, 2 px from the leading edge and centred vertically.
        const QRectF bar(2, (bounds.height() - 18) / 2, 3, 18);
        painter.fillPath(Shape::capsule().path(bar), withOpacity(*m_accent, accentOpacity()));
    }
}
