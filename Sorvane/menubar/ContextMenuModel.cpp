/*
 * Builds the tray menu as a flat list of items from one ContextMenuState snapshot, using small
 * helpers for commands, separators, labels, check items and the pause submenu. The order is fixed:
 * header, the break group, pause or resume, the recommended break, every break type, settings and
 * the two switches, then updates, feedback, tour, about and quit. Items that start a break carry
 * their RecoveryType for the caller to hand back with the command.
 */
#include "menubar/ContextMenuModel.h"

#include "design/SymbolCatalog.h"
#include "model/L10n.h"

namespace {

// Only title and command are set; every other field keeps its default.
ContextMenuItem command(const QString& title, ContextMenuCommand command)
{
    ContextMenuItem item;
    item.title = title;
    item.command = command;
    return item;
}

ContextMenuItem separator()
{
    ContextMenuItem item;
    item.kind = ContextMenuItem::Kind::separator;
    return item;
}

ContextMenuItem label(const QString& title, const QString& symbolName = {})
{
    ContextMenuItem item;
    item.kind = ContextMenuItem::Kind::label;
    item.title = title;
    item.symbolName = symbolName;
    return item;
}

ContextMenuItem checkItem(const QString& title, ContextMenuCommand action, bool checked)
{
    // A check item is a command item with a tick, so it dispatches like any other command.
    ContextMenuItem item = command(title, action);
    item.checked = checked;
    return item;
}

// Each choice is its own command; ContextMenuActions turns the timed ones into 1800, 3600 or 7200
// seconds.
ContextMenuItem pauseSubmenu()
{
    ContextMenuItem submenu;
    submenu.kind = ContextMenuItem::Kind::submenu;
    submenu.title = L10n::text("menu.pause_monitoring", "Pause Monitoring");
    submenu.children = {
        command(L10n::text("menu.pause_until_resume", "Until I resume"), ContextMenuCommand::pauseUntilResume),
        command(L10n::text("menu.pause_30m", "30 minutes"), ContextMenuCommand::pause30Minutes),
        command(L10n::text("menu.pause_1h", "1 hour"), ContextMenuCommand::pause1Hour),
        command(L10n::text("menu.pause_2h", "2 hours"), ContextMenuCommand::pause2Hours),
        separator(),
        command(L10n::text("menu.pause_end_session", "Pause and end session"), ContextMenuCommand::pauseAndEndSession),
    };
    return submenu;
}

}

QString ContextMenuModel::acceptPromptTitle(RecoveryType promptType)
{
    // A run gets its own wording; every other type fills "Take %1 Break".
    if (promptType == RecoveryType::run)
        return L10n::text("menu.go_for_a_run", "Go for a Run");
    return L10n::text("menu.take_break", "Take %1 Break").arg(displayName(promptType));
}

QString ContextMenuModel::recommendedSymbolName(std::optional<RecoveryType> recommended)
{
    // "leaf" stands in the Take a Break label when nothing is recommended.
    return recommended ? symbolName(*recommended) : QStringLiteral("leaf");
}

QList<ContextMenuItem> ContextMenuModel::build(const ContextMenuState& state)
{
    QList<ContextMenuItem> items;
    // The header label always comes first, followed by a separator.
    items << label(state.header) << separator();

    // The break group: a running break, else a waiting prompt, else nothing.
    if (state.runningBreak) {
        items << command(L10n::text("menu.end_break", "End %1 Break").arg(displayName(*state.runningBreak)),
            ContextMenuCommand::endBreak);
        items << separator();
    } else if (state.waitingPrompt) {
        items << command(acceptPromptTitle(*state.waitingPrompt), ContextMenuCommand::acceptPrompt)
              << command(L10n::text("menu.snooze_15", "Snooze 15 Minutes"), ContextMenuCommand::snoozePrompt)
              << command(L10n::text("menu.dismiss_suggestion", "Dismiss Suggestion"), ContextMenuCommand::dismissPrompt)
              << separator();
    }

    // Exactly one of Resume Monitoring and the pause submenu appears.
    if (state.isMonitoringPaused)
        items << command(
            L10n::text("menu.resume_monitoring", "Resume Monitoring"), ContextMenuCommand::resumeMonitoring);
    else
        items << pauseSubmenu();
    items << separator();

    // The recommended start is left out while a break runs, though the per-type starts below stay
    // listed.
    if (state.recommendedRecovery && !state.runningBreak) {
        ContextMenuItem start
            = command(L10n::text("menu.start_break", "Start %1 Break").arg(displayName(*state.recommendedRecovery)),
                ContextMenuCommand::startRecommendedBreak);
        start.recoveryType = state.recommendedRecovery;
        items << start << separator();
    }

    items << label(L10n::text("menu.take_a_break", "Take a Break"), recommendedSymbolName(state.recommendedRecovery));
    // One start item per RecoveryType, in allCases order, titled "name · duration" and marked with
    // the type's symbol.
    for (RecoveryType type : allCases<RecoveryType>()) {
        ContextMenuItem item
            = command(L10n::text("menu.break_item", "%1 \u00B7 %2").arg(displayName(type), durationLabel(type)),
                ContextMenuCommand::startBreak);
        item.recoveryType = type;
        item.symbolName = symbolName(type);
        items << item;
    }
    items << separator();

    items << command(L10n::text("menu.settings", "Settings\u2026"), ContextMenuCommand::openSettings) << separator();
    items << checkItem(L10n::text("menu.launch_at_login", "Launch at Login"), ContextMenuCommand::toggleLaunchAtLogin,
        state.isLaunchAtLoginEnabled);
    // Linux has a taskbar, not a Dock: the item carries the name Settings gives the same switch.
    items << checkItem(L10n::text("menu.show_in_taskbar", "Show in Taskbar"), ContextMenuCommand::toggleShowInDock,
        state.isShowInDockEnabled);
    items << separator();

    // Check for Updates appears only when the state allows it.
    if (state.canCheckForUpdates)
        items << command(
            L10n::text("menu.check_for_updates", "Check for Updates\u2026"), ContextMenuCommand::checkForUpdates);
    // Quit is always the last item, after a separator.
    items << command(L10n::text("menu.send_feedback", "Send Feedback\u2026"), ContextMenuCommand::sendFeedback)
          << command(
                 L10n::text("menu.show_welcome_tour", "Show Welcome Tour\u2026"), ContextMenuCommand::showWelcomeTour)
          << command(L10n::text("menu.about_sorvane", "About Sorvane"), ContextMenuCommand::showAbout) << separator()
          << command(L10n::text("menu.quit_sorvane", "Quit Sorvane"), ContextMenuCommand::quit);
    return items;
}
