#pragma once

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QRegion>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

// The offscreen paint loop the widget benchmarks share: a target image at a device pixel ratio, the
// widget under test rendered into it, and the offscreen application they all run in.
namespace OffscreenPaint {

// An image of the logical size at the ratio (2x, the dearer case, unless told otherwise).
inline QImage target(QSize logicalSize, double ratio = 2.0)
{
    QImage image((QSizeF(logicalSize) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// Renders the widget and its children into the target: all of it, or the region only (a frame of an
// animation repaints what moves).
inline void render(QWidget& widget, QImage& target, const QRegion& region = QRegion())
{
    widget.render(&target, QPoint(), region, QWidget::DrawChildren);
    benchmark::DoNotOptimize(target.constBits());
}

// Runs the registered benchmarks in an offscreen application unless QT_QPA_PLATFORM says otherwise;
// with screenRatio, on one offscreen 1920 x 1080 screen of that device pixel ratio.
inline int run(int argc, char** argv, double screenRatio = 0)
{
    QTemporaryDir configFolder;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QByteArray platform("offscreen");
        if (screenRatio > 0) {
            const QString path = configFolder.filePath(QStringLiteral("screens.json"));
            QFile config(path);
            if (config.open(QIODevice::WriteOnly)) {
                config.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": )"
                    + QByteArray::number(screenRatio) + "}]}");
                config.close();
                platform += ":configfile=" + path.toLocal8Bit();
            }
        }
        qputenv("QT_QPA_PLATFORM", platform);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}
