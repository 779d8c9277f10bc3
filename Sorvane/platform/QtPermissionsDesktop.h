#pragma once

#include "services/PermissionsDesktop.h"

#include <QPointer>

class PermissionsManager;
class QMessageBox;

// Shows the permission help in a non-modal message box (one per pane, raised again when asked twice)
// and reveals files through the desktop's file manager service, or opens their folder without one.
class QtPermissionsDesktop final : public PermissionsDesktop {
public:
    QtPermissionsDesktop();
    ~QtPermissionsDesktop() override;

    void showPermissionHelp(PermissionPane pane) override;
    void revealInFileManager(const QString& path) override;

    // The help box of a pane while it is open; for tests.
    QMessageBox* helpBox(PermissionPane pane) const;

    // Re-checks the permissions whenever the application becomes active.
    static void watchApplicationActivation(PermissionsManager& manager);

private:
    QPointer<QMessageBox> m_accessibilityHelp;
    QPointer<QMessageBox> m_inputMonitoringHelp;
};
