#include "design/HandwritingFont.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {

bool g_attempted = false;
QString g_family;

}

void HandwritingFont::registerIfNeeded()
{
    if (g_attempted)
        return;
    // Set before the attempt, so that a failure is never retried.
    g_attempted = true;
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(resourcePath));
    if (id < 0)
        return;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        g_family = families.first();
}

bool HandwritingFont::isAvailable()
{
    registerIfNeeded();
    return !g_family.isEmpty();
}

QFont HandwritingFont::handwriting(double pointSize)
{
    registerIfNeeded();
    QFont font;
    if (!g_family.isEmpty())
        font.setFamily(g_family);
    font.setWeight(QFont::Medium);
    font.setPointSizeF(pointSize);
    return font;
}

std::optional<QFont> HandwritingFont::font(double pixelSize)
{
    if (!isAvailable())
        return std::nullopt;
    // Layouts count in pixels; at Qt's 96 dpi logical resolution a pixel is three quarters of a point.
    return handwriting(pixelSize * 0.75);
}
