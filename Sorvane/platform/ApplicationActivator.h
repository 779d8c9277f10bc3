#pragma once

#include "services/ApplicationActivating.h"

#include <QObject>
#include <QPointer>

class QWindow;

// Taskbar presence and activation on an X11 desktop. The accessory policy keeps our ordinary windows
// (settings, About, the tour, the full-screen prompt) out of the taskbar and pager through the EWMH
// SKIP_TASKBAR and SKIP_PAGER states; panels and popups manage their own hints and are left alone.
// Other platforms keep only the activation part.
class ApplicationActivator final : public QObject, public ApplicationActivating {
    Q_OBJECT

public:
    // Watches the application's windows so that each one takes the policy when it is shown.
    explicit ApplicationActivator(QObject* parent = nullptr);
    ~ApplicationActivator() override;

    void setActivationPolicy(ActivationPolicy policy) override;
    void activateIgnoringOtherApps() override;

    ActivationPolicy activationPolicy() const { return m_policy; }
    // Top-level ordinary windows and dialogs.
    static bool followsPolicy(const QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyPolicy(QWindow* window) const;

    ActivationPolicy m_policy { ActivationPolicy::regular };
    QPointer<QWindow> m_lastShown;
};
