/*
 * Builds the popover host on first need, once AppState is known, and forwards the controller's
 * popover calls to it. Window hints and the press source set before the host exists are stored and
 * handed to it when it is built; later ones go straight to the host. Every forwarding call except
 * closePopover() builds the host if it is missing.
 */
#include "menubar/MenuBarController.h"

#include "app/AppState.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverHost.h"
#include "menubar/PopoverNotifications.h"
#include "menubar/PopoverSuppression.h"
#include "model/Clock.h"
#include "services/PermissionsManager.h"

#include <QSystemTrayIcon>

// The popover itself is a PopoverHost, built on first need once the controller knows its state.

PopoverHost* MenuBarController::popover()
{
    // Stays null until setup() has given an AppState; after that one host is built and reused.
    if (m_popover || !m_appState)
        return m_popover;
    // The lambda reads m_settingsServices when it is called, not now, so services set after this
    // line still reach the content.
    PopoverContentFactory content = PopoverContentFactory::standard(*m_appState, [this] { return m_settingsServices; });
    m_popover = new PopoverHost(*m_appState, SystemClock::shared(), nullptr, std::move(content), this);
    m_popover->setSuppressionTest([this] { return isPopoverSuppressed(); });
    m_popover->setWindowHints(m_popoverWindowHints);
    m_popover->setGlobalPressSource(m_globalPresses);
    m_popover->setAnchorProvider([this]() -> std::optional<QRect> {
        if (!m_statusItem)
            return std::nullopt;
        return statusItemAnchor();
    });
    // A banner, the full-screen prompt or the menu keeps the popover hidden through this host.
    m_suppression->setPopover(m_popover);
    // Clears the suppression's pointer when the host goes away, so suppression never reaches a
    // deleted host.
    connect(m_popover, &QObject::destroyed, this, [this] { m_suppression->setPopover(nullptr); });
    PopoverNotifications& notifications = PopoverNotifications::shared();
    connect(m_popover, &PopoverHost::prewarmed, &notifications, &PopoverNotifications::popoverPanelPrewarmed);
    // The root view exists only once the panel is built, so these connections wait for panelBuilt.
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

void MenuBarController::setGlobalPressSource(GlobalPressSource* source)
{
    m_globalPresses = source;
    if (m_popover)
        m_popover->setGlobalPressSource(source);
}

void MenuBarController::setPopoverContent(PopoverContentFactory factory)
{
    // When no host exists yet, popover() first builds one with the standard content, which this
    // factory then replaces.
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
    // Builds no host just to close it; without one it only marks the panel hidden in AppState.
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

void MenuBarController::prewarmPanel(std::function<void()> done)
{
    // With no AppState no host can be built, yet done still runs, so the caller is not left
    // waiting.
    if (PopoverHost* host = popover())
        host->prewarm(std::move(done));
    else if (done)
        done();
}
