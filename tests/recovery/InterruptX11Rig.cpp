/*
 * Sets up the shared X11 rig and the helpers tests use to put a prompt on screen. The constructor
 * makes the controller AppStateRig's window presenter before starting it, and parks the pointer
 * near the bottom centre. deliver writes the prompt straight into RecoveryService and resyncs
 * AppState; showFullScreenPrompt waits for the resulting modal and finishes its fade.
 */
#include "InterruptX11Rig.h"

#include "RecoveryTestPrompts.h"
#include "recovery/RecoveryModalWindow.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

InterruptX11Rig::InterruptX11Rig()
{
    screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // A 24x24 status-item anchor sits 40 px in from the right edge of the available area.
    menuBar.anchor = QRect(area.right() - 40, area.top(), 24, 24);
    rig.windowPresenter = &controller;
    rig.start();
    QProcess::execute(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(area.center().x()), QString::number(area.bottom() - 5) });
}

void InterruptX11Rig::deliver(RecoveryTriggerLevel level)
{
    RecoveryPrompt prompt = RecoveryTestPrompts::make(level);
    // A fresh id per delivery keeps successive prompts distinct.
    prompt.id = QUuid::createUuid();
    RecoveryService& recovery = state().recoveryService();
    recovery.triggeredLevels.insert(static_cast<int>(level));
    recovery.activePrompt = prompt;
    recovery.onPromptDelivered(prompt);
    state().syncRecoveryState();
}

RecoveryModalWindow* InterruptX11Rig::modalWindow() const
{
    return controller.hostedView() ? qobject_cast<RecoveryModalWindow*>(controller.hostedView()->window()) : nullptr;
}

RecoveryModalWindow* InterruptX11Rig::showFullScreenPrompt()
{
    deliver(RecoveryTriggerLevel::immersive);
    if (!eventually([&] { return modalWindow() && modalWindow()->isVisible(); }))
        return nullptr;
    RecoveryModalWindow* window = modalWindow();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
    return window;
}

bool eventually(const std::function<bool()>& condition)
{
    // Polls with the event loop running and gives up after 5000 ms.
    return QTest::qWaitFor(condition, 5000);
}
