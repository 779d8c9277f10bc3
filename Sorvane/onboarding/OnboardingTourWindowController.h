#pragma once

#include "onboarding/OnboardingTourView.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class AppState;
class ApplicationActivating;
class DelayScheduler;
class DockVisibilityProviding;
class FeedbackTransport;
class NotificationService;
class PermissionsManager;
class UrlOpening;
class UserDefaults;

// The one tour window, 640 x 720, fixed. It decides at launch whether the tour is due, builds the
// window on first use and brings it forward, records that the tour was finished and restores the
// taskbar presence the user chose once the window goes. While the window shows, the application is
// present in the taskbar. Asking again while it is open brings the same window and page forward;
// once closed, the next request builds a fresh tour starting on the saved step.
class OnboardingTourWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* tourCompletedKey = "hasCompletedOnboardingTour";

    // The references must outlive the controller.
    struct Services {
        PermissionsManager& permissions;
        NotificationService& notifications;
        UserDefaults& defaults;
        DelayScheduler& scheduler;
        ApplicationActivating* application { nullptr };
        DockVisibilityProviding* dockVisibility { nullptr };
        UrlOpening* urls { nullptr };
        FeedbackTransport* feedbackTransport { nullptr };
        // Closes the tray popover before the window shows.
        std::function<void()> closePopover;
    };

    explicit OnboardingTourWindowController(Services services, QObject* parent = nullptr);
    ~OnboardingTourWindowController() override;

    // The stored step; none when nothing or a value outside the tour is stored.
    static std::optional<OnboardingTourView::Step> savedStep(UserDefaults& defaults);
    // A tour left before its last page always comes back (and its completion is forgotten); otherwise
    // the tour shows until it was finished once.
    static bool shouldPresentTour(UserDefaults& defaults);

    void show(AppState& appState);
    // "Get started": records the end of the tour, and completed onboarding when monitoring is granted.
    void finish(bool completed);
    void close();

    QWidget* window() const { return m_window; }
    OnboardingTourView* tourView() const { return m_view; }
    bool isVisible() const;

private:
    void build(AppState& appState);
    void present();
    void windowClosed();
    void restoreTaskbarPolicy();

    Services m_services;
    QPointer<QWidget> m_window;
    QPointer<OnboardingTourView> m_view;
    QPointer<AppState> m_appState;
};
