#pragma once

#include "menubar/PopoverContentFactory.h"
#include "menubar/PopoverHost.h"
#include "support/AppStateRig.h"
#include "support/FakePermissionsServices.h"

#include <QRect>
#include <memory>
#include <optional>

class MenuBarRootView;
class MenuBarPopoverPanel;

// A started AppState with the popover host over it: suppression is a flag, the tray icon sits at the
// top-right of the primary screen and delayed retries run on a manual scheduler.
struct PopoverRig {
    explicit PopoverRig(PopoverContentFactory factory = {});
    ~PopoverRig();

    AppState& state() { return *rig.state; }
    MenuBarRootView& root();
    MenuBarPopoverPanel& panel();

    // Delivers a prompt the way the evaluation step does.
    RecoveryPrompt deliverPrompt(RecoveryType type = RecoveryType::walk) { return deliverPrompt(state(), type); }
    static RecoveryPrompt deliverPrompt(AppState& state, RecoveryType type, double duration = 600);
    // Runs queued work, two passes through the event loop included.
    static void drainEvents();

    AppStateRig rig;
    ManualDelayScheduler scheduler;
    bool suppressed { false };
    std::optional<QRect> anchor;
    std::unique_ptr<PopoverHost> host;
};
