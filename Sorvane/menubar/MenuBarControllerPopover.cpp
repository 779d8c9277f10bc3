#include "menubar/MenuBarController.h"

#include "app/AppState.h"
#include "history/HistoryTabView.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverHost.h"
#include "menubar/PopoverNotifications.h"
#include "model/Clock.h"
#include "onboarding/OnboardingView.h"
#include "services/PermissionsManager.h"
#include "settings/SettingsView.h"

#include <QSystemTrayIcon>

// The popover itself is a PopoverHost, built on first need once the controller knows its state.

PopoverHost* MenuBarController::popover()
{
    if (m_popover || !m_appState)
        return m_popover;
    PopoverContentFactory content;
    content.history
        = [](AppState& appState, QWidget* parent) -> QWidget* { return new HistoryTabView(appState, parent); };
    content.refreshHistory = [](QWidget* view, int token) {
        if (auto* history = qobject_cast<HistoryTabView*>(view))
            history->setRefreshToken(token);
    };
    if (auto* permissions = dynamic_cast<PermissionsManager*>(&m_appState->permissionsManager())) {
        content.onboarding = [permissions](AppState&, std::function<void()> onComplete, QWidget* parent) -> QWidget* {
            return new OnboardingView(*permissions, std::move(onComplete), parent);
        };
    }
    content.settings = [this](AppState& appState, QWidget* parent) -> QWidget* {
        return new SettingsView(appState, m_settingsServices, true, parent);
    };
    m_popover = new PopoverHost(*m_appState, SystemClock::shared(), nullptr, std::move(content), this);
    m_popover->setSuppressionTest([this] { return isPopoverSuppressed(); });
    m_popover->setAnchorProvider([this]() -> std::optional<QRect> {
        if (!m_statusItem)
            return std::nullopt;
        return statusItemAnchor();
    });
    PopoverNotifications& notifications = PopoverNotifications::shared();
    connect(m_popover, &PopoverHost::prewarmed, &notifications, &PopoverNotifications::popoverPanelPrewarmed);
    connect(m_popover, &PopoverHost::panelBuilt, this, [this] {
        connect(&PopoverNotifications::shared(), &PopoverNotifications::openInAppSettings, m_popover->rootView(),
            &MenuBarRootView::openSettings);
    });
    return m_popover;
}

void MenuBarController::setPopoverContent(PopoverContentFactory factory)
{
    if (PopoverHost* host = popover())
        host->setContentFactory(std::move(factory));
}

void MenuBarController::handleStatusItemClick()
{
    if (PopoverHost* host = popover())
        host->handleStatusItemClick();
}

void MenuBarController::showPopover()
{
    if (PopoverHost* host = popover())
        host->show();
}

void MenuBarController::showPopoverIfHidden()
{
    if (PopoverHost* host = popover())
        host->showIfHidden();
}

void MenuBarController::closePopover()
{
    if (m_popover)
        m_popover->close();
    else if (m_appState)
        m_appState->setPopoverPanelVisible(false);
}

void MenuBarController::showPopoverWhenReady()
{
    if (PopoverHost* host = popover())
        host->showWhenReady();
}

void MenuBarController::prewarmPanel()
{
    if (PopoverHost* host = popover())
        host->prewarm();
}
