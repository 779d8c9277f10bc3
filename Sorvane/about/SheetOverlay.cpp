/*
 * Shows a sheet over a host page behind a dimming scrim. present makes the overlay a child of the
 * host that covers it, reparents the sheet onto the overlay and gives the sheet focus. Event
 * filters on the host (resize) and the sheet (layout requests) keep the sheet centred. dismiss
 * runs only once: it hides the overlay, drops the host filter, emits dismissed and schedules
 * deletion, and the sheet goes with the overlay as its child.
 */
#include "about/SheetOverlay.h"

#include "about/SheetContent.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

SheetOverlay* SheetOverlay::present(QWidget* host, SheetContent* sheet)
{
    auto* overlay = new SheetOverlay(host, sheet);
    overlay->show();
    // Raising keeps the overlay above the host's other children.
    overlay->raise();
    // Focus goes to the sheet; an Escape the sheet leaves unhandled propagates to the overlay's
    // keyPressEvent.
    sheet->setFocus(Qt::PopupFocusReason);
    return overlay;
}

SheetOverlay::SheetOverlay(QWidget* host, SheetContent* sheet)
    : QWidget(host)
    , m_sheet(sheet)
{
    // Mouse events are not passed up to the host, so the page beneath gets no clicks.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    sheet->setParent(this);
    connect(sheet, &SheetContent::dismissRequested, this, &SheetOverlay::dismiss);
    // The host filter tracks resizes; the sheet filter catches layout requests when its contents
    // change size.
    host->installEventFilter(this);
    sheet->installEventFilter(this);
    setGeometry(host->rect());
    placeSheet();
}

void SheetOverlay::dismiss()
{
    // Escape and the sheet's close request can both arrive; the guard makes the second call do
    // nothing.
    if (m_dismissed)
        return;
    m_dismissed = true;
    hide();
    // Only the host filter is removed; the sheet's filter goes away when the sheet is deleted
    // along with the overlay.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    emit dismissed();
    deleteLater();
}

bool SheetOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeSheet();
    } else if (watched == m_sheet && event->type() == QEvent::LayoutRequest) {
        placeSheet();
    }
    return QWidget::eventFilter(watched, event);
}

void SheetOverlay::placeSheet()
{
    // The QPointer becomes null once the sheet is destroyed.
    if (!m_sheet)
        return;
    const int sheetWidth = std::max(m_sheet->minimumWidth(), m_sheet->sizeHint().width());
    const int sheetHeight
        = m_sheet->hasHeightForWidth() ? m_sheet->heightForWidth(sheetWidth) : m_sheet->sizeHint().height();
    // Centring is clamped at 0. For example, an overlay 300 tall with a sheet 400 tall gives (300
    // − 400) / 2 = −50, clamped to 0, so the sheet starts at the top and runs past the bottom.
    const int x = std::max(0, (width() - sheetWidth) / 2);
    const int y = std::max(0, (height() - sheetHeight) / 2);
    m_sheet->setGeometry(x, y, sheetWidth, sheetHeight);
}

void SheetOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black at scrimOpacity (0.45) over the page.
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(scrimOpacity)));
}

void SheetOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SheetOverlay::mousePressEvent(QMouseEvent* event)
{
    // Clicks beside the sheet stay on the scrim: the page beneath is inactive while a sheet shows.
    event->accept();
}
