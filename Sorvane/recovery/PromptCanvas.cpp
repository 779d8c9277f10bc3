/*
 * Paints the light of spill parts beneath them. Each part reports its margin and draws its own
 * glow or shadow. updateSpill asks the part's nearest PromptCanvas ancestor to repaint that area.
 * The canvas's paintEvent then draws every visible spill part that no nested canvas claims. Qt
 * paints children after their parent, so the light lands under the parts.
 */
#include "recovery/PromptCanvas.h"

#include <QPainter>
#include <cmath>

void PromptSpill::updateSpill(QWidget* part)
{
    const auto* spill = dynamic_cast<const PromptSpill*>(part);
    if (!spill)
        return;
    for (QWidget* ancestor = part->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* canvas = qobject_cast<PromptCanvas*>(ancestor)) {
            // The margin is rounded up and added on every side: a margin of 12.3 widens a 100 by
            // 30 part's repaint area to 126 by 56.
            const int margin = int(std::ceil(spill->spillMargin()));
            const QRect rect(part->mapTo(canvas, QPoint(0, 0)), part->size());
            canvas->update(rect.adjusted(-margin, -margin, margin, margin));
            return;
        }
    }
}

PromptCanvas::PromptCanvas(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PromptCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QWidget*> parts = findChildren<QWidget*>();
    for (QWidget* part : parts) {
        const auto* spill = dynamic_cast<const PromptSpill*>(part);
        if (!spill || !part->isVisibleTo(this))
            continue;
        // A nested canvas paints the light of its own parts.
        bool nested = false;
        for (QWidget* ancestor = part->parentWidget(); ancestor && ancestor != this;
             ancestor = ancestor->parentWidget())
            nested = nested || qobject_cast<PromptCanvas*>(ancestor);
        if (nested)
            continue;
        spill->paintSpill(painter, QRectF(QPointF(part->mapTo(this, QPoint(0, 0))), QSizeF(part->size())));
    }
}
