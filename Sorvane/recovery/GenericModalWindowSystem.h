#pragma once

#include "recovery/ModalWindowSystem.h"

// What Qt alone can do: no desktop hints, Qt's activation, and a window that is visible and exposed
// counts as on screen (nothing can tell whether another window covers it).
class GenericModalWindowSystem final : public ModalWindowSystem {
public:
    void prepare(QWindow& window) override;
    void setPassesInputThrough(QWindow& window, bool passes) override;
    void activate(QWindow& window) override;
    ModalWindowFacts probe(const QWindow& window) override;
    QPoint pointerPosition() const override;
};
