/*
 * Builds the level badge as a row holding an empty dot widget and a label in capitals, both
 * coloured by the level's accent. The dot widget only reserves space in the layout. paintEvent
 * draws the dot at its geometry, and paintSpill draws the glow around the same rectangle on the
 * nearest canvas, out to the blur spread of glowRadius.
 */
#include "recovery/PromptLevelBadge.h"

#include "design/Blur.h"
#include "design/Palette.h"
#include "design/Shape.h"
#include "recovery/PromptStyle.h"
#include "recovery/PromptText.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr double capsuleFillOpacity = 0.12;
constexpr double capsuleBorderOpacity = 0.28;
constexpr double borderWidth = 0.5;

}

PromptLevelBadge::PromptLevelBadge(RecoveryTriggerLevel level, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_level(level)
    , m_look(look)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const QColor& accent = PromptStyle::accent(level);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(6);
    // The capsule's padding is set as layout margins, so the badge grows with it and paintEvent
    // can fill the whole rectangle.
    row->setContentsMargins(look.capsule ? QMargins(12, 6, 12, 6) : QMargins());
    m_dot = new QWidget(this);
    // The size is truncated to whole pixels, so a dotSize of 5.5 gives a 5-pixel dot.
    m_dot->setFixedSize(int(look.dotSize), int(look.dotSize));
    m_dot->setAttribute(Qt::WA_TranslucentBackground);
    m_label = new PromptText(PromptStyle::label(level).toUpper(),
        PromptStyle::font(look.fontSize, QFont::DemiBold, look.tracking), accent, PromptText::Lines::single, this);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QRectF PromptLevelBadge::dotRect() const
{
    // The dot is a direct child, so its geometry is already in the badge's coordinates.
    return QRectF(m_dot->geometry());
}

double PromptLevelBadge::spillMargin() const
{
    return Blur::spread(m_look.glowRadius);
}

void PromptLevelBadge::paintSpill(QPainter& painter, const QRectF& rect) const
{
    QPainterPath dot;
    dot.addEllipse(dotRect().translated(rect.topLeft()));
    Blur::drawGlow(painter, dot, withOpacity(PromptStyle::accent(m_level), m_look.glowOpacity), m_look.glowRadius);
}

void PromptLevelBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor& accent = PromptStyle::accent(m_level);
    if (m_look.capsule) {
        const QRectF bounds(rect());
        painter.fillPath(continuousCapsule(bounds), withOpacity(accent, capsuleFillOpacity));
        const double inset = borderWidth / 2;
        // Inset by half the 0.5 stroke so the border stays inside the badge.
        painter.strokePath(continuousCapsule(bounds.adjusted(inset, inset, -inset, -inset)),
            QPen(withOpacity(accent, capsuleBorderOpacity), borderWidth));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(dotRect());
}
