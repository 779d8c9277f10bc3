#include "menubar/MenuBarController.h"

#include "about/SheetOverlay.h"
#include "about/SupportThankYouSheet.h"
#include "app/AppState.h"
#include "history/HistoryTabView.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverHost.h"
#include "menubar/PopoverNotifications.h"
#include "menubar/PopoverSuppression.h"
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
    // The thank-you note sits as a sheet over the popover's content; its Done or Escape ends it.
    content.thankYouSheet = [](std::function<void()> onDone, QWidget* parent) -> QWidget* {
        auto* host = new QWidget(parent);
        SheetOverlay* overlay = SheetOverlay::present(host, new SupportThankYouSheet);
        connect(overlay, &SheetOverlay::dismissed, host, std::move(onDone));
        return host;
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
    m_popover->setWindowHints(m_popoverWindowHints);
    m_popover->setAnchorProvider([this]() -> std::optional<QRect> {
        if (!m_statusItem)
            return std::nullopt;
        return statusItemAnchor();
    });
    // A banner, the full-screen prompt or the menu keeps the popover hidden through this host.
    m_suppression->setPopover(m_popover);
    connect(m_popover, &QObject::destroyed, this, [this] { m_suppression->setPopover(nullptr); });
    PopoverNotifications& notifications = PopoverNotifications::shared();
    connect(m_popover, &PopoverHost::prewarmed, &notifications, &PopoverNotifications::popoverPanelPrewarmed);
    connect(m_popover, &PopoverHost::panelBuilt, this, [this] {
        connect(&PopoverNotifications::shared(), &PopoverNotifications::openInAppSettings, m_popover->rootView(),
            &MenuBarRootView::openSettings);
        // Access granted from the tour or Settings starts global counting at once.
        if (m_settingsServices.permissions)
            connect(m_settingsServices.permissions, &PermissionsManager::inputMonitoringPermissionGranted,
                m_popover->rootView(), &MenuBarRootView::handleInputMonitoringGranted);
    });
    return m_popover;
}

void MenuBarController::setPopoverWindowHints(FloatingWindowHinting* hints)
{
    m_popoverWindowHints = hints;
    if (m_popover)
        m_popover->setWindowHints(hints);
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
