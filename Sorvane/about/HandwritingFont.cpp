/*
 * Registers the bundled handwriting font once per process and hands out fonts in its family; every
 * later call reuses the recorded outcome.
 */
#include "about/HandwritingFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace HandwritingFont {

namespace {

// g_family holds the first family the file declares, and stays empty if registration failed or
// named no family.
bool g_attempted = false;
std::optional<QString> g_family;

}

void registerIfNeeded()
{
    if (g_attempted)
        return;
    // Set before the attempt, so a failure is never retried.
    g_attempted = true;
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(resourcePath));
    if (id < 0)
        return;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        g_family = families.front();
}

bool isAvailable()
{
    registerIfNeeded();
    return g_family.has_value();
}

std::optional<QFont> font(double pixelSize)
{
    registerIfNeeded();
    if (!g_family)
        return std::nullopt;
    QFont handwriting(*g_family);
    handwriting.setWeight(QFont::Medium);
    // Converts pixels to points at 0.75, the ratio of 72 to 96 dpi: 30 px becomes 22.5 pt.
    handwriting.setPointSizeF(pixelSize * 0.75);
    return handwriting;
}

}
