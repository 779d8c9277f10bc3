#include "Visual2Gallery.h"

#include "ManualAnimationTime.h"
#include "design/Environment.h"
#include "design/Palette.h"
#include "design/SorvaneBackground.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace {

bool write(QWidget& widget, const QDir& folder, const QString& name, const QColor& background = Qt::black)
{
    widget.show();
    QApplication::processEvents();
    bool ok = true;
    for (int scale : { 1, 2 }) {
        QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(background);
        widget.render(&image);
        const QString file = folder.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(scale));
        if (!image.save(file)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(file));
            ok = false;
        }
    }
    return ok;
}

// A window that lets ambient motion run on a clock the gallery sets.
struct MotionScope {
    ManualAnimationTime clock;
    QWidget window;

    explicit MotionScope(QSize size)
    {
        window.resize(size);
        Environment::setTimeSource(&window, &clock);
        Environment::setAmbientAnimationsEnabled(&window, true);
        Environment::setReduceMotionOverride(&window, false);
    }
};

bool saveMoods(const QDir& folder)
{
    bool ok = true;
    const QSize size(620, 480);
    for (FocusMood mood : allFocusMoods) {
        const QString name = QString::fromLatin1(debugName(mood));
        // Still, as the prompt hero shows it.
        SorvaneBackground still(mood, false);
        still.resize(size);
        ok &= write(still, folder, QStringLiteral("mood-%1").arg(name));

        // Breathing, 8 s after it came on screen: waves drifted, rings swelling, glow pulsing.
        MotionScope scope(size);
        auto* breathing = new SorvaneBackground(mood, true, std::nullopt, &scope.window);
        breathing->resize(size);
        scope.window.show();
        scope.clock.advance(8.0);
        ok &= write(scope.window, folder, QStringLiteral("mood-%1-breathing-8s").arg(name));
    }
    SorvaneBackground amber(FocusMood::sunrise, false, Palette::fatigued());
    amber.resize(size);
    ok &= write(amber, folder, QStringLiteral("mood-sunrise-amber"));
    return ok;
}

}

bool saveVisual2Gallery(const QDir& folder)
{
    bool ok = true;
    ok &= saveMoods(folder);
    return ok;
}
