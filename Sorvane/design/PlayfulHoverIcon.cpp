/*
 * Keeps a button's small symbol and wraps exactly the child animator that chooseHoverIcon picks at
 * construction: a GenericHoverIcon drawing the given symbol, or a CharacterHoverIconView drawing a
 * personality's or preset's own icon. The wrapper holds the hover flag and pushes the child's
 * active state down through updateActive when the flag, the parent or the reduce-motion setting
 * changes. Colour and size queries are forwarded to whichever child exists, and the child is
 * centred at its own size hint.
 */
#include "design/PlayfulHoverIcon.h"

#include "design/CharacterHoverIconView.h"
#include "design/Environment.h"
#include "design/GenericHoverIcon.h"

#include <QEvent>

PlayfulHoverIcon::PlayfulHoverIcon(QString systemName, bool isHovering, PlayfulHoverMotion motion,
    PlayfulHoverIntensity intensity, SymbolFont font, QColor foreground, std::optional<double> frameWidth,
    QWidget* parent)
    : QWidget(parent)
    , m_systemName(std::move(systemName))
    , m_isHovering(isHovering)
    , m_motion(motion)
    , m_intensity(intensity)
    , m_font(font)
    , m_foreground(std::move(foreground))
    , m_frameWidth(frameWidth)
{
    // Transparent to the mouse so hover and clicks reach the button underneath; the fixed policy
    // keeps the wrapper at its size hint.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The child is created here and nowhere else in this file, so the kind chosen now is the kind
    // shown for the widget's life.
    const HoverIconChoice chosen = choice();
    const bool active = isActive();
    switch (chosen.kind) {
    case HoverIconChoice::Kind::generic:
        m_generic = new GenericHoverIcon(active, chosen.spec, m_systemName, m_font, m_foreground, m_frameWidth, this);
        break;
    case HoverIconChoice::Kind::personality:
        // The character's own symbol; the given name is not used on this path.
        m_character = new CharacterHoverIconView(
            characterHoverIcon(chosen.personality), active, m_font, m_foreground, m_frameWidth, this);
        break;
    case HoverIconChoice::Kind::sensitivity:
        m_character = new CharacterHoverIconView(
            characterHoverIcon(chosen.preset), active, m_font, m_foreground, m_frameWidth, this);
        break;
    }
    // Sized only after the child exists, because sizeHint forwards to it and returns an empty size
    // without one.
    resize(sizeHint());
}

bool PlayfulHoverIcon::isActive() const
{
    return m_isHovering && !Environment::reduceMotion(this);
}

void PlayfulHoverIcon::setHovering(bool hovering)
{
    // A repeated value returns early and leaves the child untouched.
    if (m_isHovering == hovering)
        return;
    m_isHovering = hovering;
    updateActive();
}

void PlayfulHoverIcon::setColorSource(std::function<QColor()> source)
{
    // With neither child set, the source is dropped.
    if (m_generic)
        m_generic->setColorSource(std::move(source));
    else if (m_character)
        m_character->setColorSource(std::move(source));
}

QColor PlayfulHoverIcon::foreground() const
{
    if (m_generic)
        return m_generic->foreground();
    if (m_character)
        return m_character->foreground();
    // Without a child, the colour given at construction.
    return m_foreground;
}

void PlayfulHoverIcon::updateActive()
{
    const bool active = isActive();
    if (m_generic)
        m_generic->setActive(active);
    if (m_character)
        m_character->setActive(active);
}

QSize PlayfulHoverIcon::sizeHint() const
{
    if (m_generic)
        return m_generic->sizeHint();
    if (m_character)
        return m_character->sizeHint();
    return {};
}

bool PlayfulHoverIcon::event(QEvent* event)
{
    // The base class handles the event first, and its result is what is returned; the re-check
    // only follows it.
    const bool handled = QWidget::event(event);
    // A new parent or a reduce-motion change can alter isActive, which reads the setting through
    // this widget, so the child is told again.
    if (event->type() == QEvent::ParentChange
        || (event->type() == EnvironmentChangeEvent::eventType()
            && static_cast<EnvironmentChangeEvent*>(event)->key() == Environment::Key::reduceMotion))
        updateActive();
    return handled;
}

void PlayfulHoverIcon::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The child keeps its own square, centred.
    QWidget* child = m_generic ? static_cast<QWidget*>(m_generic) : static_cast<QWidget*>(m_character);
    if (!child)
        return;
    const QSize side = child->sizeHint();
    child->setGeometry(QRect(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), side));
}
