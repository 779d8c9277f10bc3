// Pictures of the break screen of every break type in both layouts, mid-countdown, and of the
// reflection card, from shown windows, at 1x and 2x, in the folder given on the command line.

#include "ManualAnimationTime.h"
#include "app/AppState.h"
#include "design/Environment.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "model/RawValueEnum.h"
#include "recovery/AmbientFrameClock.h"
#include "recovery/RecoverySessionView.h"
#include "recovery/ReflectionPromptView.h"
#include "support/AppStateRig.h"
#include "support/GalleryCapture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

void save(QWidget* widget, const QString& name, QColor background = Qt::black)
{
    GalleryCapture::saveOver(widget, name, [background](QPainter& painter, const QSize& size) {
        painter.fillRect(QRect(QPoint(0, 0), size), background);
    });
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
    GalleryCapture::runAtBothScales(argc, argv);
    QApplication app(argc, argv);

    AppStateRig rig;
    AppState& state = rig.start();
    ManualAnimationTime time;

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
            save(&host, QStringLiteral("break-%1-%2").arg(QLatin1String(layoutName), rawValue(entry.value)));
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
        save(&host, QStringLiteral("reflection-card"));
        // "Better" under the pointer, its symbol at the top of its breath.
        hover(card->tile(ReflectionOutcome::better));
        time.advance(0.6);
        save(&host, QStringLiteral("reflection-card-hover"));
    }
    return GalleryCapture::exitCode();
}
