#pragma once

#include <QPoint>

class QWindow;

// What the window system says about a full-screen prompt window right now.
struct ModalWindowFacts {
    bool mapped { false };
    bool exposed { false };
    bool onCurrentDesktop { false }; // or on every desktop
    bool topmostOrActive { false }; // nothing of another client stacked above it, or it has the focus

    bool showsOnScreen() const { return mapped && exposed && onCurrentDesktop && topmostOrActive; }
    bool operator==(const ModalWindowFacts&) const = default;
};

// The window-system side of the full-screen prompt window: what Qt's own window flags cannot say.
// The X11 implementation lives in the platform layer; GenericModalWindowSystem serves other
// platforms and tests.
class ModalWindowSystem {
public:
    virtual ~ModalWindowSystem() = default;

    // Before the window is first shown: keep it on every desktop and above ordinary windows. Never
    // override-redirect, so a screen locker always stays above it.
    virtual void prepare(QWindow& window) = 0;
    // While on, clicks over the window reach whatever lies below it, its window manager frame included.
    virtual void setPassesInputThrough(QWindow& window, bool passes) = 0;
    // Raises and focuses the window, ignoring other applications.
    virtual void activate(QWindow& window) = 0;
    virtual ModalWindowFacts probe(const QWindow& window) = 0;
    // The pointer in the desktop's logical coordinates.
    virtual QPoint pointerPosition() const = 0;
};
