#include "about/SheetContent.h"

#include "about/AboutStyle.h"
#include "design/Palette.h"

#include <QPainter>

SheetContent::SheetContent(QWidget* parent)
    : QWidget(parent)
{
}

void SheetContent::setFillsWindow(bool fills)
{
    m_fillsWindow = fills;
    update();
}

void SheetContent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_fillsWindow || isWindow()) {
        painter.fillRect(rect(), AboutStyle::sheetBackground());
        return;
    }
    AboutStyle::paintCard(painter, QRectF(rect()), cornerRadius, AboutStyle::sheetBackground(), Palette::hairline());
}
