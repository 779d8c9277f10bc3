#pragma once

#include "platform/X11FloatingWindowHints.h"
#include "platform/X11ModalWindowSystem.h"
#include "recovery/InterruptMenuBarHost.h"
#include "recovery/InterruptWindowController.h"
#include "recovery/RecoveryWindowFactory.h"
#include "support/AppStateRig.h"
#include "support/FakePermissionsServices.h"

#include <QRect>
#include <functional>
#include <optional>

class QScreen;
class RecoveryModalWindow;

// AppState with the production prompt controller, window factory, X11 window system and interrupt view,
// for tests on a real X server with a window manager. Delayed steps (fades, the watchdog) run on a
// manual scheduler.
struct InterruptX11Rig {
    // The status item's side of the controller: its anchor at the top-right of the screen, and the depth
    // of popover suppression the controller holds.
    class MenuBarHost final : public InterruptMenuBarHost {
    public:
        void closePopover() override { }
        void beginPopoverSuppression() override { ++depth; }
        void endPopoverSuppression() override { --depth; }
        void resetPopoverSuppression() override { }
        std::optional<QRect> statusItemAnchor() const override { return anchor; }

        int depth { 0 };
        std::optional<QRect> anchor;
    };

    // Starts AppState; the pointer rests away from where the windows appear.
    InterruptX11Rig();

    // Delivers a prompt of the level the way the evaluation step does.
    void deliver(RecoveryTriggerLevel level);
    RecoveryModalWindow* modalWindow() const;
    // Shows the full-screen prompt and lets the window manager's answer decide; the fade ends at once.
    RecoveryModalWindow* showFullScreenPrompt();

    AppState& state() { return *rig.state; }

    QScreen* screen { nullptr };
    MenuBarHost menuBar;
    FakeApplication application;
    FakeDockVisibility dock;
    X11ModalWindowSystem system;
    X11FloatingWindowHints bannerHints;
    ManualDelayScheduler scheduler;
    RecoveryWindowFactory windows { RecoveryWindowFactory::Services { &bannerHints, system, scheduler } };
    InterruptWindowController controller { InterruptWindowController::Services {
        menuBar, windows, application, dock, &RecoveryWindowFactory::makeInterruptView } };
    AppStateRig rig;
};

// QTRY_* would report to QtTest, not to the running test: waits up to 5 s with the event loop running.
bool eventually(const std::function<bool()>& condition);
