#pragma once

#include "app/MenuBarControlling.h"
#include "model/CognitiveLoadLevel.h"
#include "model/RecoveryType.h"
#include "settings/SettingsServices.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AppState;
class FloatingWindowHinting;
class GlobalPressSource;
class PopoverSuppression;
class QtDelayScheduler;
class MenuBarPresentation;
class PopoverHost;
struct PopoverContentFactory;
class ModelContainer;
class QMenu;
class QSystemTrayIcon;

// The one owner of the tray icon and of the popover panel. The icon follows the menu-bar presentation
// of AppState: its symbol tells the load level or the running break, its tooltip the one-line status.
// A left click toggles the popover, a right click opens the context menu. GUI thread only.
class MenuBarController final : public QObject, public MenuBarControlling {
    Q_OBJECT
public:
    explicit MenuBarController(QObject* parent = nullptr);
    ~MenuBarController() override;

    // Keeps the state and the store, creates the tray icon once and makes it follow the presentation.
    // A second call keeps the icon and replaces the subscription.
    void setup(AppState& appState, ModelContainer* modelContainer);
    void bindPresentation(MenuBarPresentation& presentation);
    // Brings the icon up to date: the image only when the symbol changes, the tooltip every time.
    // While popover suppression holds nothing changes; the update is applied once it ends.
    void updateStatusItem(const MenuBarPresentation& presentation);

    // The icon's symbol: the running break's type, else the load level.
    static QString statusSymbolName(CognitiveLoadLevel level, std::optional<RecoveryType> recoveryType);

    QSystemTrayIcon* statusItem() const { return m_statusItem.get(); }
    const std::optional<QString>& lastStatusSymbolName() const { return m_lastStatusSymbolName; }
    // The rect that popover and banner hang from (see statusItemAnchor()).
    QRect statusItemAnchor() const;
    // The context menu the right click opens; the controller does not take ownership.
    void setContextMenu(QMenu* menu);

    // Popover suppression: while it holds, the popover stays away and the icon is not updated.
    bool isPopoverSuppressed() const;
    PopoverSuppression& popoverSuppression() { return *m_suppression; }
    // Called when suppression has ended: applies the icon update that was held back.
    void popoverSuppressionDidEnd();

    // The popover (MenuBarControllerPopover.cpp).
    void handleStatusItemClick();
    void showPopover();
    void closePopover() override;
    void showPopoverWhenReady() override;
    // Builds the panel and mounts its tabs once off-screen, so the first click shows it at once;
    // done runs once that is over.
    void prewarmPanel(std::function<void()> done = {});
    void showPopoverIfHidden();
    // What the desktop is told about the popover's window (above, every workspace, no taskbar entry);
    // not owned.
    void setPopoverWindowHints(FloatingWindowHinting* hints);
    // Presses in every application, so that a click into another one closes the popover; not owned.
    void setGlobalPressSource(GlobalPressSource* source);
    // What the popover hosts from other parts; after setup(), before the prewarm.
    void setPopoverContent(PopoverContentFactory factory);
    // What the Settings tab reaches besides AppState; before the popover is first built.
    void setSettingsServices(const SettingsServices& services) { m_settingsServices = services; }
    PopoverHost* popover();

    AppState* appState() const;
    ModelContainer* modelContainer() const { return m_modelContainer; }

private:
    void createStatusItem();

    QPointer<AppState> m_appState;
    ModelContainer* m_modelContainer { nullptr };
    std::unique_ptr<QSystemTrayIcon> m_statusItem;
    QPointer<MenuBarPresentation> m_presentation;
    QList<QMetaObject::Connection> m_presentationConnections;
    std::optional<QString> m_lastStatusSymbolName;
    std::optional<QPoint> m_lastClickPosition;
    bool m_hasHeldBackUpdate { false };
    bool m_didLogMissingTray { false };
    std::unique_ptr<QtDelayScheduler> m_suppressionScheduler;
    std::unique_ptr<PopoverSuppression> m_suppression;
    QPointer<PopoverHost> m_popover;
    FloatingWindowHinting* m_popoverWindowHints { nullptr };
    GlobalPressSource* m_globalPresses { nullptr };
    SettingsServices m_settingsServices;
};
