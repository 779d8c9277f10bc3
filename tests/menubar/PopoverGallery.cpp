// Pictures of the popover's Now tab from its shown panel, at 1x and 2x, in the states a user meets:
// each load level, a waiting prompt, paused monitoring, a running break, the fade into a break and the
// thank-you sheet, in the folder given on the command line.

#include "PopoverRig.h"
#include "app/AppState.h"
#include "design/Animation.h"
#include "design/Environment.h"
#include "design/ManualAnimationTime.h"
#include "menubar/MenuBarController.h"
#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/MenuBarRootView.h"
#include "support/GalleryCapture.h"

#include <QApplication>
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

void save(PopoverHost& host, const QString& name)
{
    host.show();
    PopoverRig::drainEvents();
    GalleryCapture::saveWindow(host.panel(), name);
}

void save(PopoverRig& p, const QString& name)
{
    p.host->makePanelIfNeeded();
    save(*p.host, name);
}

}

int main(int argc, char** argv)
{
    GalleryCapture::runAtBothScales(argc, argv);
    QApplication app(argc, argv);
    AnimationSettings::setInstant(true);

    {
        PopoverRig p;
        save(p, QStringLiteral("now-fresh"));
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
        save(p, QString::fromLatin1(pace.name));
    }
    {
        PopoverRig p;
        driveTo(p.rig, CognitiveLoadLevel::focused, 120, 60);
        p.deliverPrompt(RecoveryType::stretch);
        save(p, QStringLiteral("now-prompt"));
    }
    {
        PopoverRig p;
        p.state().pauseMonitoring(p.rig.clock.now() + 2 * 3600, false);
        save(p, QStringLiteral("now-paused"));
    }
    {
        PopoverRig p;
        p.state().pauseMonitoring(std::nullopt, false);
        save(p, QStringLiteral("now-paused-open-ended"));
    }
    {
        PopoverRig p;
        p.state().startRecovery(RecoveryType::breathe);
        save(p, QStringLiteral("now-break"));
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
        save(p, QStringLiteral("now-fading-into-break"));
        AnimationSettings::setInstant(true);
    }
    {
        // The popover as the program builds it, after the support page's link.
        PopoverRig p;
        MenuBarController controller;
        controller.setup(p.state(), nullptr);
        p.state().setShowSupportThankYou(true);
        save(*controller.popover(), QStringLiteral("now-thank-you"));
    }
    return GalleryCapture::exitCode();
}
