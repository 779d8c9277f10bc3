#pragma once

#include <functional>

class QObject;

// Runs work on the main thread on the second pass through its event queue: after the current
// update cycle returns and after everything already queued, including what that queued work
// queues on its first pass. Callable from any thread.
void runOnMainQueue(std::function<void()> work);

// The same, but nothing runs when context (a QObject living on the main thread) is gone by then.
void runOnMainQueue(const QObject* context, std::function<void()> work);
