/*
 * Paints an antialiased, borderless disc in a settable colour over its whole fixed square, and can
 * centre one child widget on it through a grid layout.
 */
#include "recovery/FilledCircle.h"

#include <QGridLayout>
#include <QPainter>

FilledCircle::FilledCircle(int side, QColor fill, QWidget* parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
{
    setFixedSize(side, side);
}

void FilledCircle::setFill(const QColor& fill)
{
    // An unchanged colour skips the repaint.
    if (m_fill == fill)
        return;
    m_fill = fill;
    update();
}

void FilledCircle::setCentre(QWidget* widget)
{
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(widget, 0, 0, Qt::AlignCenter);
}

void FilledCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(QRectF(rect()));
}
