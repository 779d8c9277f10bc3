// Renders the popover's Now tab offscreen to PNG, at 1x and 2x, in the states a user meets: each load
// level, a waiting prompt, paused monitoring, a running break, the fade into a break and the thank-you
// sheet, into the folder given on the command line.

#include "PopoverRig.h"
#include "app/AppState.h"
#include "design/Animation.h"
#include "design/Environment.h"
#include "design/ManualAnimationTime.h"
#include "menubar/MenuBarController.h"
#include "menubar/MenuBarRootView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <cstdio>

namespace {

constexpr double minute = 60;

// Works at a pace for up to four hours until the load reaches the level.
void driveTo(AppStateRig& rig, CognitiveLoadLevel level, double keysPerMinute, double mousePerMinute)
{
    rig.work();
    rig.monitor->current.keyboardEventsPerMinute = keysPerMinute;
    rig.monitor->current.mouseEventsPerMinute = mousePerMinute;
    for (int step = 0; step < 240 && rig.state->cognitiveLoad().level != level; ++step) {
        rig.tick(minute);
        if (rig.state->activePrompt())
            rig.state->dismissPrompt();
    }
    if (rig.state->cognitiveLoad().level != level)
        std::fprintf(stderr, "gallery: did not reach the level %s\n", qPrintable(rawValue(level)));
}

bool save(PopoverHost& host, const QDir& folder, const QString& name)
{
    host.show();
    PopoverRig::drainEvents();
    MenuBarRootView& root = *host.rootView();
    const QSize size = MenuBarRootView::contentSize(root.layoutState());
    root.resize(size);
    PopoverRig::drainEvents();
    bool ok = true;
    for (int scale : { 1, 2 }) {
        QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        root.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QString file = folder.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(scale));
        if (!image.save(file)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(file));
            ok = false;
        }
    }
    return ok;
}

bool save(PopoverRig& p, const QDir& folder, const QString& name)
{
    p.host->makePanelIfNeeded();
    return save(*p.host, folder, name);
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
    AnimationSettings::setInstant(true);

    bool ok = true;
    {
        PopoverRig p;
        ok &= save(p, folder, QStringLiteral("now-fresh"));
    }
    struct Pace {
        const char* name;
        CognitiveLoadLevel level;
        double keys;
        double mouse;
    };
    const Pace paces[] = {
        { "now-focused", CognitiveLoadLevel::focused, 120, 60 },
        { "now-fatigued", CognitiveLoadLevel::fatigued, 250, 120 },
        { "now-overloaded", CognitiveLoadLevel::overloaded, 400, 200 },
    };
    for (const Pace& pace : paces) {
        PopoverRig p;
        driveTo(p.rig, pace.level, pace.keys, pace.mouse);
        ok &= save(p, folder, QString::fromLatin1(pace.name));
    }
    {
        PopoverRig p;
        driveTo(p.rig, CognitiveLoadLevel::focused, 120, 60);
        p.deliverPrompt(RecoveryType::stretch);
        ok &= save(p, folder, QStringLiteral("now-prompt"));
    }
    {
        PopoverRig p;
        p.state().pauseMonitoring(p.rig.clock.now() + 2 * 3600, false);
        ok &= save(p, folder, QStringLiteral("now-paused"));
    }
    {
        PopoverRig p;
        p.state().pauseMonitoring(std::nullopt, false);
        ok &= save(p, folder, QStringLiteral("now-paused-open-ended"));
    }
    {
        PopoverRig p;
        p.state().startRecovery(RecoveryType::breathe);
        ok &= save(p, folder, QStringLiteral("now-break"));
    }
    {
        // Half way through the 0.4 s fade, the Now symbol being replaced under it.
        AnimationSettings::setInstant(false);
        ManualAnimationTime time;
        PopoverRig p;
        p.host->show();
        PopoverRig::drainEvents();
        Environment::setTimeSource(&p.root(), &time);
        p.state().startRecovery(RecoveryType::walk);
        time.advance(0.2);
        ok &= save(p, folder, QStringLiteral("now-fading-into-break"));
        AnimationSettings::setInstant(true);
    }
    {
        // The popover as the program builds it, after the support page's link.
        PopoverRig p;
        MenuBarController controller;
        controller.setup(p.state(), nullptr);
        p.state().setShowSupportThankYou(true);
        ok &= save(*controller.popover(), folder, QStringLiteral("now-thank-you"));
    }
    return ok ? 0 : 1;
}
