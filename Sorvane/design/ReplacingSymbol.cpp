/*
 * Draws a named symbol and can swap it for another with a replace effect. setName restarts
 * m_progress from 0 to 1, and the driver keeps repainting while it runs. Each paint turns that
 * progress into a presence for the previous symbol and one for the new symbol, which sets their
 * opacity and scale.
 */
#include "design/ReplacingSymbol.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The two symbols overlap in the middle of the replacement, each shrinking to this scale when gone.
constexpr double overlap = 0.2;
constexpr double goneScale = 0.5;

}

ReplacingSymbol::ReplacingSymbol(double pointSize, SymbolWeight weight, QWidget* parent)
    : QWidget(parent)
    , m_pointSize(pointSize)
    , m_weight(weight)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_driver = new AnimationDriver(this, [this](double now) { return m_progress.isAnimating(now); });
}

void ReplacingSymbol::setName(const QString& name, bool animated)
{
    if (name == m_name)
        return;
    const double now = m_driver->now();
    // A first name, or a change without animation, shows the new symbol at once.
    if (animated && !m_name.isEmpty()) {
        // A replacement that is still running restarts from the symbol most visible now.
        if (!(m_progress.isAnimating(now) && m_progress.value(now) < 0.5))
            m_previousName = m_name;
        m_progress.set(0.0);
        m_progress.animateTo(1.0, now, Animation::easeInOut(replaceDuration));
    } else {
        m_progress.set(1.0);
    }
    m_name = name;
    m_driver->kick();
}

void ReplacingSymbol::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

bool ReplacingSymbol::isReplacing() const
{
    return m_progress.isAnimating(m_driver->now());
}

QSize ReplacingSymbol::sizeHint() const
{
    // A square of the point size rounded up: 17.5 gives 18 by 18.
    const int side = int(std::ceil(m_pointSize));
    return QSize(side, side);
}

void ReplacingSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double progress = m_progress.value(m_driver->now());
    if (progress >= 1.0) {
        paintSymbol(painter, m_name, 1.0);
        return;
    }
    // The span is 0.6, so the old symbol fades over progress 0...0.6 and the new one over 0.4...1.
    // At 0.5 both have a presence of about 0.17.
    const double span = 0.5 + overlap / 2;
    paintSymbol(painter, m_previousName, std::clamp(1.0 - progress / span, 0.0, 1.0));
    paintSymbol(painter, m_name, std::clamp((progress - (1.0 - span)) / span, 0.0, 1.0));
}

void ReplacingSymbol::paintSymbol(QPainter& painter, const QString& name, double presence)
{
    if (presence <= 0 || name.isEmpty())
        return;
    // Presence 1 draws at full size and presence 0.5 at 0.75 of it.
    const double scale = goneScale + (1.0 - goneScale) * presence;
    const QRectF full(rect());
    QRectF box(0, 0, full.width() * scale, full.height() * scale);
    box.moveCenter(full.center());
    painter.save();
    painter.setOpacity(presence);
    SymbolCatalog::paint(painter, name, box, m_color, m_weight);
    painter.restore();
}
