#include "recovery/BannerPanel.h"
#include "recovery/RecoveryWindowFactory.h"
#include "support/AppStateRig.h"
#include "support/GalleryCapture.h"

#include <QApplication>
#include <QPainter>

// Pictures of the prompt windows as shown, at 1x and 2x, in the folder given as the first argument.

namespace {

void save(QWidget& widget, const QString& name)
{
    // A dark desktop behind the panel's rounded corners.
    GalleryCapture::saveOver(&widget, name,
        [](QPainter& painter, const QSize& size) { painter.fillRect(QRect(QPoint(0, 0), size), QColor(40, 44, 52)); });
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
    GalleryCapture::runAtBothScales(argc, argv);
    QApplication app(argc, argv);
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
    save(banner, QStringLiteral("banner-prompt"));
    state.acceptPrompt();
    for (int turn = 0; turn < 4; ++turn)
        QApplication::processEvents();
    save(banner, QStringLiteral("banner-break"));
    return GalleryCapture::exitCode();
}
