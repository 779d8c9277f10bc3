/*
 * Builds and paints a prompt's three kinds of button from a Look. The factories fill one in for
 * the card or hero size, the constructor keeps it and derives the font, and everything drawn later
 * reads it. Hover arrives from the chrome's hoverChanged signal into setHovering, which eases
 * m_hover toward 0 or 1 and kicks the animation driver. While the value moves, the driver's
 * callback repaints the primary's shadow on its canvas. paintEvent and paintSpill turn the current
 * progress into opacities, radii and offsets through Pair::at.
 */
#include "recovery/PromptButton.h"

#include "design/Blur.h"
#include "design/Palette.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"
#include "recovery/PromptStyle.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {

// Width of the close and secondary borders. Strokes are centred on their path, so paintEvent
// insets the border rectangle by half of this to keep the line inside the widget.
constexpr double borderWidth = 0.5;
constexpr double sheenOpacity = 0.1;

}

// Only the hero size changes the close button: a 26-point circle with an 11-point symbol instead
// of 22 and 10.
PromptButton* PromptButton::makeClose(Size size, QWidget* parent)
{
    const bool hero = size == Size::hero;
    Look look;
    look.kind = Kind::close;
    look.title = QStringLiteral("xmark");
    look.fontSize = hero ? 11 : 10;
    look.weight = QFont::DemiBold;
    look.textColor = Qt::white;
    look.textOpacity = { 0.40, 0.58 };
    look.side = hero ? 26 : 22;
    look.accent = Qt::white;
    look.fillOpacity = { 0.06, 0.11 };
    look.borderOpacity = { 0.08, 0.14 };
    auto* button = new PromptButton(look, parent);
    button->setAccessibleName(L10n::literal("Dismiss"));
    return button;
}

PromptButton* PromptButton::makeAccept(Size size, const QColor& accent, QWidget* parent)
{
    const bool hero = size == Size::hero;
    Look look;
    look.kind = Kind::primary;
    look.title = L10n::literal("Take a recovery break");
    look.fontSize = hero ? 14 : 12;
    look.weight = QFont::DemiBold;
    look.textColor = Qt::black;
    // The hero primary is larger, with a deeper and wider shadow. Its text opacity runs from 0.88
    // at rest to 0.95 hovered, so halfway through the transition Pair::at gives 0.915.
    look.textOpacity = hero ? Pair { 0.88, 0.95 } : Pair { 0.85, 0.92 };
    look.padding = hero ? QMarginsF(28, 15, 28, 15) : QMarginsF(14, 8, 14, 8);
    look.accent = accent;
    look.fillOpacity = { 0.95, 1.0 };
    look.fillEndOpacity = hero ? Pair { 0.75, 0.84 } : Pair { 0.72, 0.82 };
    look.shadowOpacity = hero ? Pair { 0.45, 0.58 } : Pair { 0.40, 0.55 };
    look.shadowRadius = hero ? Pair { 18, 22 } : Pair { 10, 14 };
    look.shadowOffsetY = hero ? Pair { 8, 10 } : Pair { 4, 5 };
    auto* button = new PromptButton(look, parent);
    button->setAccessibleName(L10n::literal("Start recovery session now"));
    return button;
}

PromptButton* PromptButton::makeLater(Size size, QWidget* parent)
{
    Look look;
    look.kind = Kind::secondary;
    look.title = L10n::literal("Later");
    look.fontSize = 12;
    look.weight = QFont::Medium;
    look.textColor = Qt::white;
    look.textOpacity = { 0.40, 0.58 };
    look.padding = size == Size::hero ? QMarginsF(16, 8, 16, 8) : QMarginsF(14, 8, 14, 8);
    look.accent = Qt::white;
    look.fillOpacity = { 0.04, 0.08 };
    look.borderOpacity = { 0.08, 0.14 };
    auto* button = new PromptButton(look, parent);
    button->setAccessibleName(L10n::literal("Snooze for 15 minutes"));
    return button;
}

PromptButton::PromptButton(const Look& look, QWidget* parent)
    : InteractiveButton(InteractiveHighlightShape::capsule(), parent)
    , m_look(look)
    , m_font(PromptStyle::font(look.fontSize, look.weight))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The close button's title names a symbol, so it is not set as the button's text.
    if (look.kind != Kind::close)
        setText(look.title);
    m_driver = new AnimationDriver(this, [this](double now) {
        // The primary's shadow lives on the canvas and follows the same transition.
        if (m_look.kind == Kind::primary)
            PromptSpill::updateSpill(this);
        return m_hover.isAnimating(now);
    });
    connect(chrome(), &InteractiveButtonChrome::hoverChanged, this, &PromptButton::setHovering);
}

double PromptButton::hoverProgress() const
{
    return m_hover.value(m_driver->now());
}

void PromptButton::setHovering(bool hovering)
{
    // A repeated signal with the same state starts no new transition.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hover.animateTo(hovering ? 1.0 : 0.0, m_driver->now(), Animation::easeOut(PromptStyle::hoverDuration));
    m_driver->kick();
}

QSize PromptButton::sizeHint() const
{
    if (m_look.kind == Kind::close)
        return QSize(int(m_look.side), int(m_look.side));
    const QFontMetricsF metrics(m_font);
    // Text advance plus horizontal padding, and line height plus vertical padding, each rounded
    // up. For example, a 120.3-point title with the card primary's 14-point sides gives a width of
    // 149.
    const double width = metrics.horizontalAdvance(m_look.title) + m_look.padding.left() + m_look.padding.right();
    const double height = metrics.height() + m_look.padding.top() + m_look.padding.bottom();
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

double PromptButton::spillMargin() const
{
    // Only the primary casts light beyond its rectangle. The margin takes the larger of the rest
    // and hover values, so the canvas's repaint area covers the shadow at any point of the
    // transition. For the hero primary, that is the blur spread of 22 plus an offset of 10.
    if (m_look.kind != Kind::primary)
        return 0;
    return Blur::spread(std::max(m_look.shadowRadius.rest, m_look.shadowRadius.hover))
        + std::max(m_look.shadowOffsetY.rest, m_look.shadowOffsetY.hover);
}

void PromptButton::paintSpill(QPainter& painter, const QRectF& rect) const
{
    if (m_look.kind != Kind::primary || !isVisible())
        return;
    const double t = hoverProgress();
    // The shadow follows the capsule of the button's rectangle in canvas coordinates. Its opacity,
    // blur radius and downward offset are each interpolated at the current hover progress.
    Blur::drawShadow(painter, continuousCapsule(rect), withOpacity(m_look.accent, m_look.shadowOpacity.at(t)),
        m_look.shadowRadius.at(t), QPointF(0, m_look.shadowOffsetY.at(t)));
}

void PromptButton::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the fill, text and sheen below are drawn over whatever it
    // draws.
    InteractiveButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = hoverProgress();
    const QRectF bounds(rect());
    const double inset = borderWidth / 2;
    const QRectF borderRect = bounds.adjusted(inset, inset, -inset, -inset);

    switch (m_look.kind) {
    case Kind::close: {
        QPainterPath circle;
        circle.addEllipse(bounds);
        painter.fillPath(circle, withOpacity(m_look.accent, m_look.fillOpacity.at(t)));
        QPainterPath border;
        border.addEllipse(borderRect);
        painter.strokePath(border, QPen(withOpacity(m_look.accent, m_look.borderOpacity.at(t)), borderWidth));
        // The symbol is drawn in a square as wide as the font size, centred on the circle. The
        // close button returns here because it has no text to draw.
        const double symbol = m_look.fontSize;
        SymbolCatalog::paint(painter, m_look.title,
            QRectF(bounds.center() - QPointF(symbol / 2, symbol / 2), QSizeF(symbol, symbol)),
            withOpacity(m_look.textColor, m_look.textOpacity.at(t)), SymbolWeight::semibold);
        return;
    }
    case Kind::primary: {
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
        gradient.setColorAt(0, withOpacity(m_look.accent, m_look.fillOpacity.at(t)));
        gradient.setColorAt(1, withOpacity(m_look.accent, m_look.fillEndOpacity.at(t)));
        painter.fillPath(continuousCapsule(bounds), gradient);
        break;
    }
    case Kind::secondary:
        painter.fillPath(continuousCapsule(bounds), withOpacity(m_look.accent, m_look.fillOpacity.at(t)));
        painter.strokePath(
            continuousCapsule(borderRect), QPen(withOpacity(m_look.accent, m_look.borderOpacity.at(t)), borderWidth));
        break;
    }
    painter.setFont(m_font);
    painter.setPen(withOpacity(m_look.textColor, m_look.textOpacity.at(t)));
    painter.drawText(bounds.marginsRemoved(m_look.padding), Qt::AlignCenter | Qt::TextSingleLine, m_look.title);
    // The sheen is painted after the text, so it brightens the label as well as the fill. At rest
    // (t = 0) it is skipped; fully hovered it is white at 0.1.
    if (m_look.kind == Kind::primary && t > 0)
        painter.fillPath(continuousCapsule(bounds), withOpacity(Qt::white, sheenOpacity * t));
}
