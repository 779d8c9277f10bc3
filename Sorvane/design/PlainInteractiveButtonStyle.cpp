/*
 * Gives a QAbstractButton hover and press feedback. InteractiveButtonChrome, a child of the
 * button, filters its events, tracks hover inside the highlight shape, animates overlay, wash and
 * scale values, and reports hover to a pointing-hand cursor coordinator under its own token. A
 * graphics effect installed on the button reads those values at each paint to shrink the rendered
 * button about its centre and lay a white wash over the shape. InteractiveButton uses this chrome,
 * paints an optional background callback and makes its child widgets transparent for mouse events,
 * so presses reach the button.
 */
#include "design/PlainInteractiveButtonStyle.h"

#include "design/Environment.h"

#include <QChildEvent>
#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Draws the button (children included) shrunk about its centre, with the wash on top; both are
// scaled together, as the wash belongs to the label.
class InteractiveButtonEffect final : public QGraphicsEffect {
public:
    InteractiveButtonEffect(InteractiveButtonChrome* chrome, QObject* parent)
        : QGraphicsEffect(parent)
        , m_chrome(chrome)
    {
    }

protected:
    void draw(QPainter* painter) override
    {
        // One time sample for all three values, so they match within a frame.
        const double now = m_chrome->now();
        const double scale = m_chrome->scale(now);
        // The overlay value scales the wash level: an overlay at 0.5 gives half the current wash.
        const double wash = m_chrome->overlayOpacity(now) * m_chrome->washOpacity(now);
        // Always through the source pixmap: drawSource() lands at a wrong offset when the window
        // is rendered with QWidget::render() or grab().
        const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::Antialiasing);
        // Translating to the centre, scaling and translating back keeps the centre fixed; at scale
        // 0.96 only the edges move inward.
        painter->translate(bounds.center());
        painter->scale(scale, scale);
        painter->translate(-bounds.center());
        painter->drawPixmap(offset, pixmap);
        // The fill is skipped while no wash shows.
        if (wash > 0.0)
            painter->fillPath(m_chrome->highlightShape().shape().path(bounds), QColor::fromRgbF(1, 1, 1, float(wash)));
        painter->restore();
    }

private:
    InteractiveButtonChrome* m_chrome;
};

}

InteractiveButtonChrome* PlainInteractiveButtonStyle::apply(
    QAbstractButton* button, PointingHandCursorCoordinator* coordinator) const
{
    // The chrome is parented to the button, so it is destroyed with it.
    return new InteractiveButtonChrome(button, m_highlightShape, coordinator);
}

InteractiveButtonChrome::InteractiveButtonChrome(
    QAbstractButton* button, InteractiveHighlightShape highlightShape, PointingHandCursorCoordinator* coordinator)
    : QObject(button)
    , m_widget(button)
    , m_highlightShape(highlightShape)
    , m_coordinator(coordinator)
    , m_cursorToken(PointingHandCursor::nextToken())
{
    // The driver keeps running while any of the three animations is in progress; updateTargets()
    // kicks it after each change of target.
    m_driver = new AnimationDriver(button, [this](double now) {
        return m_overlay.isAnimating(now) || m_wash.isAnimating(now) || m_scale.isAnimating(now);
    });
    // Without mouse tracking, MouseMove would arrive only with a button held, and hover could not
    // follow the pointer across the shape's edge.
    button->setMouseTracking(true);
    button->setGraphicsEffect(new InteractiveButtonEffect(this, button));
    button->installEventFilter(this);
    // Press and release change the wash and scale targets.
    connect(button, &QAbstractButton::pressed, this, &InteractiveButtonChrome::updateTargets);
    connect(button, &QAbstractButton::released, this, &InteractiveButtonChrome::updateTargets);
}

InteractiveButtonChrome::~InteractiveButtonChrome()
{
    // Ends this token's hover, so the coordinator no longer counts a chrome that is gone.
    coordinator().endHover(m_cursorToken);
}

PointingHandCursorCoordinator& InteractiveButtonChrome::coordinator() const
{
    // Without a coordinator given at construction, the shared one is used.
    return m_coordinator ? *m_coordinator : PointingHandCursor::shared();
}

QAbstractButton* InteractiveButtonChrome::button() const
{
    // qobject_cast gives null if the widget is not a QAbstractButton, and isPressed() then reports
    // not pressed.
    return qobject_cast<QAbstractButton*>(m_widget);
}

bool InteractiveButtonChrome::isPressed() const
{
    const QAbstractButton* b = button();
    return b && b->isEnabled() && b->isDown();
}

bool InteractiveButtonChrome::containsPoint(const QPointF& point) const
{
    // Hit-testing uses the highlight shape within the widget's rectangle, not the rectangle
    // itself.
    return m_highlightShape.shape().contains(QRectF(m_widget->rect()), point);
}

double InteractiveButtonChrome::now() const
{
    return Environment::timeSource(m_widget).steadySeconds();
}

bool InteractiveButtonChrome::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        setHovering(containsPoint(static_cast<QEnterEvent*>(event)->position()));
        break;
    case QEvent::MouseMove:
        setHovering(containsPoint(static_cast<QMouseEvent*>(event)->position()));
        break;
    case QEvent::Leave:
        setHovering(false);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Outside the shape the press belongs to whatever lies behind the button.
        if (!containsPoint(static_cast<QMouseEvent*>(event)->position())) {
            event->ignore();
            // Returning true keeps the button from seeing the press; since the event is left
            // unaccepted, Qt passes it on to the parent widget.
            return true;
        }
        break;
    case QEvent::EnabledChange:
        // Disabling drops hover and releases the cursor at once.
        if (!m_widget->isEnabled()) {
            setHovering(false);
            coordinator().endHover(m_cursorToken);
        }
        updateTargets();
        break;
    case QEvent::Hide:
        setHovering(false);
        coordinator().endHover(m_cursorToken); // at once, not after the exit delay
        break;
    default:
        break;
    }
    // Every event still reaches the button except the presses refused above.
    return false;
}

void InteractiveButtonChrome::setHovering(bool hovering)
{
    // On a disabled button a hover change ends the cursor hover instead of starting it, and the
    // signal reports no hover.
    const bool enabled = m_widget->isEnabled();
    if (hovering != m_isHovering) {
        m_isHovering = hovering;
        if (enabled)
            coordinator().setHovering(hovering, m_cursorToken);
        else
            coordinator().endHover(m_cursorToken);
        emit hoverChanged(enabled && hovering);
    }
    // Runs even when hover is unchanged, so press and enabled state are re-evaluated on every
    // mouse move.
    updateTargets();
}

void InteractiveButtonChrome::updateTargets()
{
    const double t = now();
    const bool pressed = isPressed();
    // Highlighted while hovered or pressed, and only when enabled.
    const bool highlighted = m_widget->isEnabled() && (m_isHovering || pressed);
    const Animation feedback = Animation::easeOut(feedbackDuration);
    // Targets change only on a transition, so repeated calls such as mouse moves never restart a
    // running animation.
    if (highlighted != m_wasHighlighted || pressed != m_wasPressed)
        m_overlay.animateTo(highlighted ? 1.0 : 0.0, t, feedback);
    // Wash and scale change only on press transitions: pressed values while down, hover wash and
    // full scale otherwise.
    if (pressed != m_wasPressed) {
        m_wash.animateTo(pressed ? pressedWash : hoverWash, t, feedback);
        m_scale.animateTo(pressed ? pressedScale : 1.0, t, feedback);
    }
    m_wasHighlighted = highlighted;
    m_wasPressed = pressed;
    m_driver->kick();
}

InteractiveButton::InteractiveButton(InteractiveHighlightShape highlightShape, QWidget* parent)
    : QAbstractButton(parent)
{
    // No coordinator is passed, so the chrome uses the shared one.
    m_chrome = PlainInteractiveButtonStyle(highlightShape).apply(this);
    setFocusPolicy(Qt::TabFocus);
    // Labels inside take the window's text colours, not the button-text ones.
    setForegroundRole(QPalette::WindowText);
    setBackgroundRole(QPalette::Window);
}

void InteractiveButton::setBackgroundPainter(std::function<void(QPainter&, const QRectF&)> painter)
{
    m_backgroundPainter = std::move(painter);
    update();
}

QSize InteractiveButton::sizeHint() const
{
    // With a layout, the button is sized by its content rather than by QAbstractButton.
    if (layout())
        return layout()->sizeHint();
    return QAbstractButton::sizeHint();
}

QSize InteractiveButton::minimumSizeHint() const
{
    if (layout())
        return layout()->minimumSize();
    return QAbstractButton::minimumSizeHint();
}

void InteractiveButton::paintEvent(QPaintEvent*)
{
    // Without a background painter nothing is painted here; the look comes from the children and
    // the effect.
    if (!m_backgroundPainter)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_backgroundPainter(painter, QRectF(rect()));
}

bool InteractiveButton::hitButton(const QPoint& pos) const
{
    // Clicks count only inside the highlight shape, matching the hover and press test.
    return m_chrome->containsPoint(QPointF(pos));
}

void InteractiveButton::childEvent(QChildEvent* event)
{
    // Only widgets being added are marked, so presses on child labels land on the button and its
    // shape test decides.
    if (event->added() && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    QAbstractButton::childEvent(event);
}
