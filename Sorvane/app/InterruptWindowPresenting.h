#pragma once

#include <functional>

class AppState;
struct InterruptPresentation;
struct RecoveryPrompt;

// The window that shows a prompt and the break that follows it, as a banner under the status item or
// full screen. The real implementation is the recovery window controller of the recovery views
// (Sorvane/recovery/); the core reaches it only through this interface.
class InterruptWindowPresenting {
public:
    virtual ~InterruptWindowPresenting() = default;

    // True while a full-screen window is effectively visible, or a banner panel is visible.
    virtual bool isPresenting() const = 0;
    // Shows the prompt on a later turn of the event loop. The handlers replace those of any earlier
    // presentation; exactly one of them runs once the window has shown or could not be shown, unless the
    // presentation is dismissed first.
    virtual void present(const RecoveryPrompt& prompt, const InterruptPresentation& presentation, AppState& appState,
        std::function<void()> onSucceeded, std::function<void()> onFailed)
        = 0;
    // Closes whatever window shows; nothing happens when none does.
    virtual void dismiss() = 0;
};
