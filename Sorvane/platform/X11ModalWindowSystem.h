#pragma once

#include "recovery/ModalWindowSystem.h"

// The full-screen prompt window on an X11 desktop, through EWMH: sticky and above before it maps,
// activation through _NET_ACTIVE_WINDOW, and a probe over the window's map state, its desktop and
// the window manager's stacking order. Uses the toolkit's own connection, the one the window lives on.
class X11ModalWindowSystem final : public ModalWindowSystem {
public:
    void prepare(QWindow& window) override;
    void setPassesInputThrough(QWindow& window, bool passes) override;
    void activate(QWindow& window) override;
    ModalWindowFacts probe(const QWindow& window) override;
    QPoint pointerPosition() const override;
};
