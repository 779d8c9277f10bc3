// Renders the break screen of every break type in both layouts, mid-countdown, and the reflection
// card, to PNG at 1x and 2x, into the folder given on the command line.

#include "ManualAnimationTime.h"
#include "app/AppState.h"
#include "design/Environment.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "model/RawValueEnum.h"
#include "recovery/AmbientFrameClock.h"
#include "recovery/RecoverySessionView.h"
#include "recovery/ReflectionPromptView.h"
#include "support/AppStateRig.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>

namespace {

bool save(QWidget* widget, const QDir& folder, const QString& name, QColor background = Qt::black)
{
    widget->show();
    QApplication::processEvents();
    bool ok = true;
    for (int scale : { 1, 2 }) {
        QImage image(widget->size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(background);
        widget->render(&image);
        const QString file = folder.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(scale));
        if (!image.save(file)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(file));
            ok = false;
        }
    }
    return ok;
}

// The pointer comes to rest in the middle of the widget.
void hover(QWidget* widget)
{
    const QPointF local = QRectF(widget->rect()).center();
    QEnterEvent enter(local, widget->mapTo(widget->window(), local), widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
}

// A host that lays its child out with room around it, as a window shows a card.
class Host : public QWidget {
public:
    Host(ManualAnimationTime& time, int margin)
    {
        Environment::setTimeSource(this, &time);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(margin, margin, margin, margin);
    }
    void add(QWidget* child) { layout()->addWidget(child); }
};

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: recovery_break_gallery <folder>\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "gallery: cannot create %s\n", argv[1]);
        return 1;
    }

    AppStateRig rig;
    AppState& state = rig.start();
    ManualAnimationTime time;
    bool ok = true;

    const std::pair<const char*, RecoverySessionLayout> layouts[] = {
        { "popover", RecoverySessionLayout::popover() },
        // The banner's and the full-screen window's recovery sizes on a 1440 x 900 screen.
        { "banner", RecoverySessionLayout::interrupt(QSizeF(360, 520)) },
        { "fullscreen", RecoverySessionLayout::interrupt(QSizeF(620, 640)) },
    };
    for (const auto& [layoutName, layout] : layouts) {
        for (const auto& entry : RawValueTraits<RecoveryType>::entries) {
            state.startRecovery(entry.value);
            // A third of the way through.
            const auto total = static_cast<int>(state.activeRecovery()->total);
            for (int i = 0; i < total / 3; ++i)
                rig.tick(1);
            Host host(time, 0);
            // Ambient motion on.
            Environment::setAmbientAnimationsEnabled(&host, true);
            Environment::setReduceMotionOverride(&host, false);
            auto* view = new RecoverySessionView(state, layout);
            host.add(view);
            host.show();
            // The orb at its largest, the glow most of the way up.
            time.advance(3.2);
            emit AmbientFrameClock::shared().frame();
            ok &= save(
                &host, folder, QStringLiteral("break-%1-%2").arg(QLatin1String(layoutName), rawValue(entry.value)));
        }
    }
    state.endRecovery(false);

    // The reflection card after a finished walk, over a popover-like backdrop.
    state.startRecovery(RecoveryType::walk);
    for (int i = 0; i < 600; ++i)
        rig.tick(1);
    {
        Host host(time, 32);
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, QColor::fromRgbF(0.07F, 0.09F, 0.21F));
        host.setPalette(palette);
        auto* card = new ReflectionPromptView(state, ReflectionPromptView::popoverCardWidth);
        host.add(card);
        host.adjustSize();
        ok &= save(&host, folder, QStringLiteral("reflection-card"));
        // "Better" under the pointer, its symbol at the top of its breath.
        hover(card->tile(ReflectionOutcome::better));
        time.advance(0.6);
        ok &= save(&host, folder, QStringLiteral("reflection-card-hover"));
    }
    return ok ? 0 : 1;
}
