/*
 * Counts prepare, activate and probe calls and keeps the last pass-through flag it was given.
 * probe and pointerPosition answer from fields the test sets, and probe returns the facts exactly
 * as they stand.
 */
#pragma once

#include "recovery/ModalWindowSystem.h"

// Answers the probe with whatever the test sets and counts what the window asked for.
class FakeModalWindowSystem final : public ModalWindowSystem {
public:
    void prepare(QWindow&) override { ++prepareCount; }
    void setPassesInputThrough(QWindow&, bool passes) override { passesInput = passes; }
    void activate(QWindow&) override { ++activateCount; }
    ModalWindowFacts probe(const QWindow&) override
    {
        ++probeCount;
        return facts;
    }
    QPoint pointerPosition() const override { return pointer; }

    // All four facts take the same value; by default all four start true.
    void setShowing(bool showing) { facts = { showing, showing, showing, showing }; }

    ModalWindowFacts facts { true, true, true, true };
    QPoint pointer { 10, 10 };
    bool passesInput { false };
    int prepareCount { 0 };
    int activateCount { 0 };
    int probeCount { 0 };
};
