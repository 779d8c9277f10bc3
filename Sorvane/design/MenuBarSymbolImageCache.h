#pragma once

#include <QImage>
#include <QString>

// The status item's symbols, each rendered once per device pixel ratio at 20 points, bold, into a
// 20 × 20 point template image (black; only its alpha counts, the tray decides the colour) and
// kept for the rest of the run. Main thread only.
class MenuBarSymbolImageCache {
public:
    static constexpr double pointSize = 20.0;

    // At the primary screen's device pixel ratio, or 2 when there is no screen.
    static QImage image(const QString& systemName);
    // At the given ratio; the pixel side is 20 × ratio, truncated. A null image (not cached, so a
    // later call retries) when the symbol cannot be rendered.
    static QImage image(const QString& systemName, double devicePixelRatio);

    static int cachedCount();
    static bool isTemplate(const QImage& image);
};
