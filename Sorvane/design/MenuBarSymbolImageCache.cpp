/*
 * Renders status-item symbols through SymbolCatalog into a process-wide hash keyed by symbol name
 * and pixel side. Each image is marked as a template through an image text entry that isTemplate
 * reads back, and later requests return the stored copy.
 */
#include "design/MenuBarSymbolImageCache.h"

#include "design/SymbolCatalog.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <utility>

namespace {

QHash<std::pair<QString, int>, QImage>& images()
{
    static QHash<std::pair<QString, int>, QImage> cache;
    return cache;
}

const QString kTemplateKey = QStringLiteral("template");

}

QImage MenuBarSymbolImageCache::image(const QString& systemName)
{
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return image(systemName, screen ? screen->devicePixelRatio() : 2.0);
}

QImage MenuBarSymbolImageCache::image(const QString& systemName, double devicePixelRatio)
{
    // Truncation lets nearby ratios share one entry: 1.5 gives 30 pixels, while 1.04 gives 20.8,
    // cut to 20, the same as ratio 1.
    const int pixels = static_cast<int>(devicePixelRatio * pointSize);
    if (pixels <= 0)
        return {};
    const std::pair key { systemName, pixels };
    if (auto it = images().constFind(key); it != images().constEnd())
        return *it;
    QImage rendered = SymbolCatalog::image(systemName, pixels, SymbolWeight::bold, Qt::black, 1.0);
    if (rendered.isNull())
        return {};
    // Derived from the truncated side, so the image measures exactly 20 points; for example, 30
    // pixels give ratio 1.5.
    rendered.setDevicePixelRatio(pixels / pointSize);
    rendered.setText(kTemplateKey, QStringLiteral("true"));
    images().insert(key, rendered);
    return rendered;
}

int MenuBarSymbolImageCache::cachedCount()
{
    return static_cast<int>(images().size());
}

bool MenuBarSymbolImageCache::isTemplate(const QImage& image)
{
    return image.text(kTemplateKey) == QLatin1String("true");
}
