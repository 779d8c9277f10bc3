#pragma once

#include <QRect>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

class QScreen;
class QWidget;

// The banner panel as the window controller drives it. The real one is BannerPanel.
class InterruptBannerWindow {
public:
    virtual ~InterruptBannerWindow() = default;

    // Runs when the panel closes through close(), not through closeWithoutNotifying().
    virtual void setOnClose(std::function<void()> onClose) = 0;
    // Hosts the view (the panel becomes its parent), replacing and releasing an earlier one.
    virtual void setHostedView(QWidget* view) = 0;
    // Places the panel under the status item's anchor (none: no usable anchor), sizes its content and
    // shows it without taking focus.
    virtual void showUnder(std::optional<QRect> anchor, QSizeF size) = 0;
    // A new content size while shown; the panel keeps its top edge under the anchor.
    virtual void resize(std::optional<QRect> anchor, QSizeF size) = 0;
    virtual bool isVisible() const = 0;
    virtual void close() = 0;
    virtual void closeWithoutNotifying() = 0;
};

// The full-screen prompt window as the window controller drives it. After beginPresentation() it decides
// on its own, within its watchdog time, whether it is truly visible and reports exactly one of the two
// outcomes, unless prepareForDismissal() or teardown() comes first.
class InterruptModalWindow {
public:
    virtual ~InterruptModalWindow() = default;

    virtual void setPresentationHandlers(std::function<void()> onSucceeded, std::function<void()> onFailed) = 0;
    // Runs when the window manager asks to close the window; the window then stays until it is dismissed.
    virtual void setOnCloseRequested(std::function<void()> onCloseRequested) = 0;
    // Hosts the view centred on the screen (the window becomes its parent), transparent until the next
    // fade-in.
    virtual void installHostedView(QWidget* view, QSizeF size) = 0;
    // Brings the window to the front under the pointer, clears the outcome of an earlier presentation,
    // arms the watchdog and fades the content in; the visibility check runs when the fade ends.
    virtual void beginPresentation() = 0;
    // Follows the pointer's screen and gives the hosted view a new size, centred.
    virtual void resizeHostedView(QSizeF size) = 0;
    virtual bool isVisible() const = 0;
    // Opaque, on the current workspace and not covered, or already accepted.
    virtual bool isEffectivelyVisible() const = 0;
    // Stops the watchdog and the pointer handling and lets clicks through; no outcome is reported after.
    virtual void prepareForDismissal() = 0;
    // Fades the content out, hides the window, then runs the completion on a later turn.
    virtual void fadeOut(std::function<void()> completion) = 0;
    // Hides the window and releases the hosted view (it is not deleted).
    virtual void teardown() = 0;
    // The top-level widget, for the Escape key; may be null in tests.
    virtual QWidget* widget() = 0;
};

// Makes the two kinds of prompt window. A factory that cannot make a full-screen window returns null, and
// the controller shows the prompt in a banner instead.
class InterruptWindowFactory {
public:
    virtual ~InterruptWindowFactory() = default;

    virtual std::unique_ptr<InterruptBannerWindow> makeBanner() = 0;
    virtual std::unique_ptr<InterruptModalWindow> makeModal(QScreen* screen) = 0;
};
