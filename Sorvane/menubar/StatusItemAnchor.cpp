/*
 * Picks the rect that windows hang from, falling back from the tray's geometry to the last click,
 * then to the screen's corner.
 */
#include "menubar/StatusItemAnchor.h"

QRect statusItemAnchor(QRect trayGeometry, std::optional<QPoint> lastClickPosition, QRect primaryAvailableGeometry)
{
    if (trayGeometry.isValid())
        return trayGeometry;
    if (lastClickPosition)
        return QRect(*lastClickPosition, QSize(1, 1));
    return QRect(QPoint(primaryAvailableGeometry.right(), primaryAvailableGeometry.top()), QSize(1, 1));
}
