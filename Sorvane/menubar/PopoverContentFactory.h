#pragma once

#include <QWidget>
#include <functional>

class AppState;
struct RecoveryPrompt;
struct SettingsServices;

// The views the popover hosts but other parts of the program build: the Moments and Settings tabs,
// the first-run screen, the running break, the after-break question, the waiting prompt's card and
// the thank-you sheet. Each maker builds a fresh widget under parent; an empty slot gives the
// built-in view (the break, the after-break question, the prompt card) or a plain placeholder.
struct PopoverContentFactory {
    // The Moments tab; refreshHistory hands it a new refresh token (its lists fetch again).
    std::function<QWidget*(AppState&, QWidget* parent)> history;
    std::function<void(QWidget* historyView, int refreshToken)> refreshHistory;
    // The settings laid out for the popover, without a background of its own.
    std::function<QWidget*(AppState&, QWidget* parent)> settings;
    // The first-run screen, 380 × 440; onComplete runs once the user finished it.
    std::function<QWidget*(AppState&, std::function<void()> onComplete, QWidget* parent)> onboarding;
    // The running break in its popover layout, 360 × 544.
    std::function<QWidget*(AppState&, QWidget* parent)> recoverySession;
    // The after-break question as a card of the given width.
    std::function<QWidget*(AppState&, int cardWidth, QWidget* parent)> reflectionPrompt;
    struct PromptActions {
        std::function<void()> onLater;
        std::function<void()> onAccept;
        std::function<void()> onClose;
    };
    // The compact card of a waiting prompt.
    std::function<QWidget*(const RecoveryPrompt&, PromptActions, QWidget* parent)> promptCard;
    // The thank-you sheet; onDone runs when its Done button is pressed.
    std::function<QWidget*(std::function<void()> onDone, QWidget* parent)> thankYouSheet;

    // The program's own views in every slot: the Moments and Settings tabs, the first-run screen (with
    // the real permissions manager only) and the thank-you sheet. The Settings tab asks for its
    // services each time it is built.
    static PopoverContentFactory standard(AppState& appState, std::function<SettingsServices()> settingsServices);

    QWidget* makeHistory(AppState& appState, QWidget* parent) const;
    QWidget* makeSettings(AppState& appState, QWidget* parent) const;
    QWidget* makeOnboarding(AppState& appState, std::function<void()> onComplete, QWidget* parent) const;
    QWidget* makeRecoverySession(AppState& appState, QWidget* parent) const;
    QWidget* makeReflectionPrompt(AppState& appState, int cardWidth, QWidget* parent) const;
    QWidget* makePromptCard(const RecoveryPrompt& prompt, PromptActions actions, QWidget* parent) const;
    QWidget* makeThankYouSheet(std::function<void()> onDone, QWidget* parent) const;
};
