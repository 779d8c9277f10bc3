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
    g_attempted = true;
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Caveat-Medium.ttf"));
    if (id < 0)
        return;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        g_family = families.first();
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
