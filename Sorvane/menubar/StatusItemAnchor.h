#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

// Where windows hang from the tray icon: the icon's own geometry when the tray reports one (XEmbed),
// else a 1 × 1 rect at the pointer position of the last click on it (StatusNotifierItem hosts report
// none), else a 1 × 1 rect at the top-right corner of the primary screen's available area.
QRect statusItemAnchor(QRect trayGeometry, std::optional<QPoint> lastClickPosition, QRect primaryAvailableGeometry);
