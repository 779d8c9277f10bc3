#pragma once

class DockVisibilityProviding;
class InterruptSoundPlaying;
class InterruptWindowPresenting;
class NotificationDelivering;

// The outlets through which a prompt reaches the user: the prompt window, the alert sound, the system
// notification, and the Dock preference used to restore the activation policy after a failure. Set once,
// never replaced; the outlets are process-wide and outlive it.
class InterruptService final {
public:
    InterruptService(InterruptWindowPresenting& windowPresenter, InterruptSoundPlaying& soundPlayer,
        NotificationDelivering& notificationDeliverer, DockVisibilityProviding& dockVisibility)
        : m_windowPresenter(windowPresenter)
        , m_soundPlayer(soundPlayer)
        , m_notificationDeliverer(notificationDeliverer)
        , m_dockVisibility(dockVisibility)
    {
    }

    InterruptWindowPresenting& windowPresenter() const { return m_windowPresenter; }
    InterruptSoundPlaying& soundPlayer() const { return m_soundPlayer; }
    NotificationDelivering& notificationDeliverer() const { return m_notificationDeliverer; }
    DockVisibilityProviding& dockVisibility() const { return m_dockVisibility; }

private:
    InterruptWindowPresenting& m_windowPresenter;
    InterruptSoundPlaying& m_soundPlayer;
    NotificationDelivering& m_notificationDeliverer;
    DockVisibilityProviding& m_dockVisibility;
};
