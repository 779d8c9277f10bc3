#include "menubar/MenuBarController.h"

#include "app/AppState.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverHost.h"
#include "menubar/PopoverNotifications.h"
#include "model/Clock.h"

#include <QSystemTrayIcon>

// The popover itself is a PopoverHost, built on first need once the controller knows its state.

PopoverHost* MenuBarController::popover()
{
    if (m_popover || !m_appState)
        return m_popover;
    m_popover = new PopoverHost(*m_appState, SystemClock::shared(), nullptr, PopoverContentFactory {}, this);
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
