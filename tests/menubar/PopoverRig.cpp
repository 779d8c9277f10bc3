/*
 * Starts an AppStateRig and builds a PopoverHost over its state, clock and manual scheduler.
 * Suppression and anchor are lambdas that read this rig's fields, so a test can change them at any
 * step. The panel and root view are made on first request.
 */
#include "PopoverRig.h"

#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/MenuBarRootView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

PopoverRig::PopoverRig(PopoverContentFactory factory)
{
    rig.start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A 24 px square 60 px left of the available right edge: with a right edge at 1919 it covers x
    // 1859 to 1882.
    anchor = QRect(screen.right() - 60, screen.top(), 24, 24);
    host = std::make_unique<PopoverHost>(state(), rig.clock, &scheduler, std::move(factory));
    host->setSuppressionTest([this] { return suppressed; });
    host->setAnchorProvider([this] { return anchor; });
}

PopoverRig::~PopoverRig()
{
    // The host goes first, so any work its teardown queues runs while the rig it points into still
    // exists.
    host.reset();
    drainEvents();
}

MenuBarRootView& PopoverRig::root()
{
    host->makePanelIfNeeded();
    return *host->rootView();
}

MenuBarPopoverPanel& PopoverRig::panel()
{
    host->makePanelIfNeeded();
    return *host->panel();
}

RecoveryPrompt PopoverRig::deliverPrompt(AppState& state, RecoveryType type, double duration)
{
    RecoveryPrompt prompt { QUuid::createUuid(), RecoveryTriggerLevel::recommended, QStringLiteral("Time to move"),
        QStringLiteral("You've been at it a while."), type, duration, {}, std::nullopt };
    state.recoveryService().triggeredLevels.insert(static_cast<int>(prompt.level));
    state.recoveryService().activePrompt = prompt;
    state.recoveryService().onPromptDelivered(prompt);
    state.syncRecoveryState();
    return prompt;
}

void PopoverRig::drainEvents()
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}
