/*
 * Shows a still picture of the popover over its live content and fades it from opaque to clear.
 * start() resets the opacity to 1 and animates it to 0 over the stated duration. The driver ticks
 * repaints while the animation runs. When the animation ends, finishIfDone hides the cover and
 * drops the picture. The cover lets mouse events through and draws no background, so only the
 * picture's fading pixels ever show.
 */
#include "menubar/PopoverFadeCover.h"

#include "design/Environment.h"

#include <QPainter>
#include <QTimer>

PopoverFadeCover::PopoverFadeCover(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fadeCover"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    // The driver keeps ticking while this returns true. Clean-up goes to the next event-loop turn
    // instead of running inside the tick.
    m_driver = new AnimationDriver(this, [this](double now) {
        const bool fading = m_opacity.isAnimating(now);
        if (!fading)
            QTimer::singleShot(0, this, &PopoverFadeCover::finishIfDone);
        return fading;
    });
}

void PopoverFadeCover::start(const QPixmap& before)
{
    if (before.isNull())
        return;
    const double now = m_driver->now();
    m_before = before;
    m_opacity.set(1.0);
    m_opacity.animateTo(0.0, now, Animation::easeInOut(duration));
    // If the animation does not run at all, the cover is never shown and the picture is released
    // at once.
    if (!m_opacity.isAnimating(now)) {
        finishIfDone();
        return;
    }
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
    m_driver->kick();
}

bool PopoverFadeCover::isFading() const
{
    return isVisible() && m_opacity.isAnimating(m_driver->now());
}

double PopoverFadeCover::coverOpacity() const
{
    return isVisible() ? m_opacity.value(m_driver->now()) : 0.0;
}

void PopoverFadeCover::finishIfDone()
{
    // A start() made after the clean-up was queued restarts the fade, so this check keeps that new
    // fade from being cut off.
    if (m_opacity.isAnimating(m_driver->now()))
        return;
    hide();
    m_before = QPixmap();
}

void PopoverFadeCover::paintEvent(QPaintEvent*)
{
    const double opacity = m_opacity.value(m_driver->now());
    if (m_before.isNull() || opacity <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, m_before);
}
