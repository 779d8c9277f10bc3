/*
 * Builds the small pieces the onboarding screens share: two fixed colours, a capsule button made
 * of a centred text label laid over a painted background, and PaintedBox, which passes its whole
 * rect to a stored painting function on every paint.
 */
#include "onboarding/OnboardingControls.h"

#include "about/AboutStyle.h"
#include "about/SheetControls.h"
#include "design/PlainInteractiveButtonStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace OnboardingControls {

QColor ink()
{
    return QColor::fromRgbF(0, 0, 0, 0.82f);
}

QColor blueAccent()
{
    return QColor::fromRgbF(0.47f, 0.63f, 0.98f);
}

InteractiveButton* capsuleButton(const QString& title, const QFont& font, const QColor& textColor, const QColor& fill,
    const QColor& border, QMargins padding, QWidget* parent)
{
    // The highlight shape and the background both use a radius of half the height, so any button
    // height gives round ends.
    auto* button = new InteractiveButton(InteractiveHighlightShape::capsule(), parent);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(padding);
    // Callers such as the permissions rows later find this label with findChild<QLabel*> to change
    // the button's text in place.
    auto* text = SheetControls::label(title, font, textColor);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    button->setBackgroundPainter([fill, border](QPainter& painter, const QRectF& rect) {
        const double radius = rect.height() / 2;
        // A fully transparent border skips the card painter and fills the shape with no pen, so no
        // edge line is drawn.
        if (border.alpha() == 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(rect, radius, radius);
        } else {
            AboutStyle::paintCard(painter, rect, radius, fill, border);
        }
    });
    // The visible text lives in a child label, so the title is also set as the button's accessible
    // name.
    button->setAccessibleName(title);
    return button;
}

PaintedBox::PaintedBox(std::function<void(QPainter&, const QRectF&)> painter, QWidget* parent)
    : QWidget(parent)
    , m_painter(std::move(painter))
{
}

void PaintedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An empty function paints nothing; antialiasing is already on for whatever the function
    // draws.
    if (m_painter)
        m_painter(painter, QRectF(rect()));
}

}
