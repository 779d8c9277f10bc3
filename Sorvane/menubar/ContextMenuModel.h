#pragma once

#include "model/RecoveryType.h"

#include <QList>
#include <QString>
#include <optional>

// What the tray menu shows, taken from AppState at the moment the menu opens or changes.
struct ContextMenuState {
    // The status line, the same text as the tray icon's tooltip.
    QString header;
    std::optional<RecoveryType> runningBreak;
    // The type the waiting prompt offers; ignored while a break runs.
    std::optional<RecoveryType> waitingPrompt;
    bool isMonitoringPaused { false };
    // The latest load evaluation's recommendation.
    std::optional<RecoveryType> recommendedRecovery;
    bool isLaunchAtLoginEnabled { false };
    bool isShowInDockEnabled { false };
    // Only a started updater can check on request.
    bool canCheckForUpdates { false };

    bool operator==(const ContextMenuState&) const = default;
};

enum class ContextMenuCommand {
    endBreak,
    acceptPrompt,
    snoozePrompt,
    dismissPrompt,
    resumeMonitoring,
    pauseUntilResume,
    pause30Minutes,
    pause1Hour,
    pause2Hours,
    pauseAndEndSession,
    startRecommendedBreak,
    startBreak,
    openSettings,
    toggleLaunchAtLogin,
    toggleShowInDock,
    checkForUpdates,
    sendFeedback,
    showWelcomeTour,
    showAbout,
    quit,
};

struct ContextMenuItem {
    enum class Kind { command, label, separator, submenu };

    Kind kind { Kind::command };
    // Plain text; an adapter escapes what its toolkit would read as markup or mnemonics.
    QString title;
    std::optional<ContextMenuCommand> command;
    // The break a start command begins.
    std::optional<RecoveryType> recoveryType;
    // Set for the two check items.
    std::optional<bool> checked;
    QString symbolName;
    QList<ContextMenuItem> children;

    bool operator==(const ContextMenuItem&) const = default;
};

// The tray menu as a list of items, rebuilt from a state value: no toolkit, no AppState.
class ContextMenuModel {
public:
    static QList<ContextMenuItem> build(const ContextMenuState& state);

    // "Go for a Run", else "Take <type> Break": the waiting prompt's own type, not the recommendation.
    static QString acceptPromptTitle(RecoveryType promptType);
    // The symbol beside "Take a Break": the recommended type's, "leaf" without one.
    static QString recommendedSymbolName(std::optional<RecoveryType> recommended);
};
