#pragma once

#include "app/InterruptPresentation.h"
#include "model/RecoveryPrompt.h"

#include <QSizeF>
#include <QWidget>
#include <functional>
#include <memory>

class AppState;

// What the prompt window hands the view it hosts: the prompt, how it is presented, the state to observe
// and act on, and the two requests the view may make of its window.
struct InterruptContentContext {
    RecoveryPrompt prompt;
    InterruptPresentation presentation;
    AppState* appState { nullptr };
    // Closes the window; the window settles what it hosted (an open prompt or a running break).
    std::function<void()> requestClose;
    // Resizes the window's content, e.g. to the presentation's recovery size once the break runs.
    std::function<void(QSizeF)> requestResize;
};

// Builds the widget a prompt window hosts, in its prompt phase. The window takes the widget as its
// child and sizes it; the widget switches to the break on its own when AppState has one running.
using InterruptContentFactory = std::function<std::unique_ptr<QWidget>(const InterruptContentContext&)>;
