/*
 * Lays out one icon and one hairline border per distinct bundle identifier as child widgets. Each
 * cell is shifted iconSize minus overlap from the one before, and the view hides itself when no
 * cell is left. iconRect repeats the same formula, so the shadows paintSpill draws on the canvas
 * line up with the children's geometry.
 */
#include "recovery/PromptFeaturedAppsView.h"

#include "design/Blur.h"
#include "design/MonitoredAppIconView.h"
#include "design/Shape.h"
#include "recovery/RoundedHairline.h"

#include <QPainter>
#include <QSet>
#include <cmath>

namespace {

constexpr double borderOpacity = 0.12;
constexpr double shadowOpacity = 0.25;
constexpr double shadowRadius = 4;
constexpr double shadowOffsetY = 2;

}

PromptFeaturedAppsView::PromptFeaturedAppsView(const QList<PromptAppUsage>& apps, double iconSize, double overlap,
    MonitoredAppIconProvider* provider, QWidget* parent)
    : QWidget(parent)
    , m_iconSize(iconSize)
    , m_overlap(overlap)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The corner radius scales with the icon: 18-point icons get 0.22 × 18 = 3.96.
    const double radius = cornerRadiusRatio * iconSize;
    // Cells are keyed by identifier; a repeated one would stand for the same cell.
    QSet<QString> seen;
    for (const PromptAppUsage& app : apps) {
        if (seen.contains(app.bundleIdentifier))
            continue;
        seen.insert(app.bundleIdentifier);
        // Created in list order, so that each icon lies above the one before it.
        auto* icon = new MonitoredAppIconView(app.bundleIdentifier, iconSize, radius, provider, this);
        // Created after its icon, so it lies above that icon among the siblings.
        auto* border = new RoundedHairline(radius, QColor::fromRgbF(1, 1, 1, float(borderOpacity)), this);
        // m_icons.size() is this cell's index because duplicates never reach the list. With
        // 18-point icons and an overlap of 6, cells start at 0, 12 and 24.
        const QRectF cell = QRectF(m_icons.size() * (iconSize - overlap), 0, iconSize, iconSize);
        icon->setGeometry(cell.toAlignedRect());
        border->setGeometry(cell.toAlignedRect());
        m_icons.append(icon);
    }
    if (m_icons.isEmpty())
        hide();
}

QRectF PromptFeaturedAppsView::iconRect(int index) const
{
    return QRectF(index * (m_iconSize - m_overlap), 0, m_iconSize, m_iconSize);
}

QSize PromptFeaturedAppsView::sizeHint() const
{
    if (m_icons.isEmpty())
        return QSize(0, 0);
    // One full icon plus one step for each further icon: three 18-point icons overlapping by 6
    // give 18 + 2 × 12 = 42.
    const double width = m_iconSize + (m_icons.size() - 1) * (m_iconSize - m_overlap);
    return QSize(int(std::ceil(width)), int(std::ceil(m_iconSize)));
}

double PromptFeaturedAppsView::spillMargin() const
{
    return Blur::spread(shadowRadius) + shadowOffsetY;
}

void PromptFeaturedAppsView::paintSpill(QPainter& painter, const QRectF& rect) const
{
    const double radius = cornerRadiusRatio * m_iconSize;
    for (int index = 0; index < m_icons.size(); ++index) {
        Blur::drawShadow(painter, continuousRoundedRect(iconRect(index).translated(rect.topLeft()), radius),
            QColor::fromRgbF(0, 0, 0, float(shadowOpacity)), shadowRadius, QPointF(0, shadowOffsetY));
    }
}
