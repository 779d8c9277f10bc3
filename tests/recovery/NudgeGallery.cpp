#include "recovery/BannerPanel.h"
#include "recovery/RecoveryWindowFactory.h"
#include "support/AppStateRig.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <cstdio>

// Renders the prompt windows to PNG at 1x and 2x, into the folder given as the first argument.

namespace {

bool save(QWidget& widget, const QDir& folder, const QString& name)
{
    widget.show();
    QApplication::processEvents();
    bool ok = true;
    for (int scale : { 1, 2 }) {
        QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        // A dark desktop behind the panel's rounded corners.
        image.fill(QColor(40, 44, 52));
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QString file = folder.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(scale));
        if (!image.save(file)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(file));
            ok = false;
        }
    }
    return ok;
}

RecoveryPrompt galleryPrompt()
{
    return { QUuid::createUuid(), RecoveryTriggerLevel::recommended, QStringLiteral("Time for a short walk"),
        QStringLiteral("Ninety minutes of steady focus. A few minutes on your feet will help the next stretch."),
        RecoveryType::walk, 600, {}, std::nullopt };
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery"));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "gallery: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    AppStateRig rig;
    AppState& state = rig.start();
    const RecoveryPrompt prompt = galleryPrompt();
    state.recoveryService().activePrompt = prompt;
    state.syncRecoveryState();

    // The banner as the window controller shows it: the interrupt view in its prompt phase, then the
    // break after "Take a break", at the size the view asks for.
    BannerPanel banner;
    const InterruptContentContext context { prompt, InterruptPresentation::forLevel(prompt.level, std::nullopt), &state,
        [] {}, [&banner](QSizeF size) { banner.resize(std::nullopt, size); } };
    banner.setHostedView(RecoveryWindowFactory::makeInterruptView(context).release());
    banner.setGeometry(QRect(QPoint(0, 0), BannerPanel::defaultSize));
    bool ok = save(banner, folder, QStringLiteral("banner-prompt"));
    state.acceptPrompt();
    for (int turn = 0; turn < 4; ++turn)
        QApplication::processEvents();
    ok &= save(banner, folder, QStringLiteral("banner-break"));
    return ok ? 0 : 1;
}
