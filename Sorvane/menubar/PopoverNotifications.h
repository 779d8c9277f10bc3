#pragma once

#include <QObject>

// The three app-wide signals between the menu-bar shell and the popover's content, so that the
// controller, the panel, the context menu and the root view need no references to each other. None
// carries a value; a signal emitted before its receiver exists reaches nobody. GUI thread only.
class PopoverNotifications final : public QObject {
    Q_OBJECT
public:
    static PopoverNotifications& shared();

signals:
    // The context menu's "Settings…" after it has shown the popover: the root view selects Settings.
    void openInAppSettings();
    // The panel's off-screen prewarm pass is done: the root view builds its other tabs.
    void popoverPanelPrewarmed();
    // A tab switch in the root view: the panel re-sends a pointer move to its content.
    void refreshPopoverHover();

private:
    PopoverNotifications() = default;
};
