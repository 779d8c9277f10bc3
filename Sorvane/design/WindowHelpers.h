#pragma once

class QScreen;
class QWidget;

// Centres a top-level window (its frame, decorations included) on the screen's available area,
// clamped so that its top-left corner stays on it when the window is larger. The screen is the
// given one, else the window's own, else the primary one.
void centerOnVisibleFrame(QWidget* window, QScreen* screen = nullptr);

// Lays out the window's content, centres it on its screen and shows it at full opacity.
void layoutCenterAndReveal(QWidget* window);

// The popover panel and the prompt windows carry the application's name as their title, like the
// stray windows that a reopen hides by title; they are marked so that the clean-up leaves them up.
void markAsOwnWindow(QWidget* window);
bool isOwnWindow(const QWidget* window);
