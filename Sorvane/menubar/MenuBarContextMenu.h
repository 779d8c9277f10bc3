#pragma once

#include "menubar/ContextMenuModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class AppState;
class ContextMenuActions;
class PopoverSuppression;
class QAction;
class QMenu;

// The tray menu as a QMenu. The tray icon either pops it itself (an XEmbed tray) or exports it to the
// host over DBusMenu (a StatusNotifierItem host); both read the same QMenu. It is rebuilt from AppState
// every time it opens and follows every change of the state it shows, once per turn of the event loop;
// an open menu keeps its place (and an open submenu) when only texts and checks change. While open it
// holds one level of popover suppression. Where the menu pops up as our own window (the XEmbed tray opens
// it at the pointer), it opens 4 px below the pointer; a host that shows the exported menu places it
// itself. GUI thread only.
class MenuBarContextMenu final : public QObject {
    Q_OBJECT
public:
    MenuBarContextMenu(
        AppState& appState, PopoverSuppression& suppression, ContextMenuActions& actions, QObject* parent = nullptr);
    ~MenuBarContextMenu() override;

    QMenu* menu() const { return m_menu.get(); }
    bool isOpen() const { return m_holdsSuppression; }

    // What the menu shows of AppState now. The header reuses AppState's tooltip text when its state is
    // unchanged and refreshes that cache otherwise.
    static ContextMenuState captureState(AppState& appState);

    // Replaces the menu's contents with `items`; a triggered command goes to `perform`. Titles are
    // escaped so that "&" shows as itself.
    static void fill(QMenu& menu, const QList<ContextMenuItem>& items,
        const std::function<void(ContextMenuCommand, std::optional<RecoveryType>)>& perform);
    static QString escapedTitle(const QString& title);

    // How far below the pointer the menu's top edge lies when it opens downward from the pointer.
    static constexpr int pointerOffset = 4;

    // The tray icon was clicked: a host that closed its exported menu without saying so has closed it.
    void statusItemClicked();

    // Brings the contents up to date with AppState now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aboutToShow();
    void aboutToHide();
    void scheduleRefresh();
    void releaseSuppression();
    void perform(ContextMenuCommand command, std::optional<RecoveryType> recoveryType);

    QPointer<AppState> m_appState;
    PopoverSuppression& m_suppression;
    ContextMenuActions& m_actions;
    std::unique_ptr<QMenu> m_menu;
    std::optional<ContextMenuState> m_shownState;
    QList<ContextMenuItem> m_shownItems;
    bool m_holdsSuppression { false };
    bool m_refreshQueued { false };
};
