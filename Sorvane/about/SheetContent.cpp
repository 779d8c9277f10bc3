/*
 * Draws a sheet's background and sizes the sheet from its layout. A subclass calls makeColumn once
 * to fix its width and get its padded column. Sizing then asks the layout for its height at that
 * fixed width. Painting draws either a rounded card or a plain fill.
 */
#include "about/SheetContent.h"

#include "about/AboutStyle.h"
#include "design/Palette.h"

#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

SheetContent::SheetContent(QWidget* parent)
    : QWidget(parent)
{
}

void SheetContent::setFillsWindow(bool fills)
{
    m_fillsWindow = fills;
    // A repaint is needed because paintEvent chooses between card and fill using this flag.
    update();
}

QVBoxLayout* SheetContent::makeColumn(int width)
{
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    return column;
}

int SheetContent::heightForWidth(int width) const
{
    if (!layout())
        return QWidget::heightForWidth(width);
    // A layout without height-for-width falls back to the height of its total size hint.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
}

QSize SheetContent::sizeHint() const
{
    // When the width is fixed (minimum equals maximum), that width is used, so the hint matches
    // the width makeColumn set.
    const int width = minimumWidth() == maximumWidth() ? minimumWidth() : QWidget::sizeHint().width();
    return QSize(width, heightForWidth(width));
}

void SheetContent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A sheet shown as a top-level window also gets the plain fill, even if the flag is false.
    if (m_fillsWindow || isWindow()) {
        painter.fillRect(rect(), AboutStyle::sheetBackground());
        return;
    }
    AboutStyle::paintCard(painter, QRectF(rect()), cornerRadius, AboutStyle::sheetBackground(), Palette::hairline());
}
