/*
 * Owns the tour's window. It decides from user defaults whether the tour must show, builds a
 * window holding an OnboardingTourView on first show, and clears its pointers when the tour
 * finishes or the window closes by any route. The window deletes itself on close and reports back
 * through QPointer-guarded callbacks, so a controller destroyed first is not called. While the
 * window is up the app is a regular application; afterwards restoreTaskbarPolicy chooses regular
 * or accessory.
 */
#include "onboarding/OnboardingTourWindowController.h"

#include "about/AboutStyle.h"
#include "about/AuxiliaryWindow.h"
#include "app/AppState.h"
#include "model/L10n.h"
#include "model/UserDefaults.h"
#include "services/ApplicationActivating.h"
#include "services/DockVisibilityProviding.h"
#include "services/PermissionsManager.h"

#include <QCloseEvent>
#include <QEvent>
#include <QVBoxLayout>

namespace {

using Step = OnboardingTourView::Step;

// Tells its owner when it closes, whoever closed it, and when it becomes the active window.
class TourWindow final : public QWidget {
public:
    TourWindow(std::function<void()> onClose, std::function<void()> onBecomeKey)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
        , m_onClose(std::move(onClose))
        , m_onBecomeKey(std::move(onBecomeKey))
    {
    }

protected:
    // std::exchange clears the callback before calling it, so it runs at most once even if close
    // events repeat.
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        if (event->isAccepted() && m_onClose)
            std::exchange(m_onClose, nullptr)();
    }

    // Runs each time the window becomes the active window.
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_onBecomeKey)
            m_onBecomeKey();
    }

private:
    std::function<void()> m_onClose;
    std::function<void()> m_onBecomeKey;
};

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

}

OnboardingTourWindowController::OnboardingTourWindowController(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

OnboardingTourWindowController::~OnboardingTourWindowController()
{
    delete m_window;
}

// No stored value, or one outside 0 to stepCount − 1, gives no step; a stored 7 or −1 is ignored.
std::optional<Step> OnboardingTourWindowController::savedStep(UserDefaults& defaults)
{
    const std::optional<qint64> stored = defaults.integerValue(key(OnboardingTourView::savedStepKey));
    if (!stored || *stored < 0 || *stored >= OnboardingTourView::stepCount)
        return std::nullopt;
    return static_cast<Step>(*stored);
}

// A saved step other than done means a tour was interrupted. That clears a stale completed flag
// and forces the tour. Otherwise the tour shows until the completed flag is true. Example: saved
// step 4 with completed true resets the flag to false and returns true.
bool OnboardingTourWindowController::shouldPresentTour(UserDefaults& defaults)
{
    const auto interrupted = [&defaults] {
        const std::optional<Step> step = savedStep(defaults);
        return step && *step != Step::done;
    };
    if (interrupted() && defaults.boolValue(key(tourCompletedKey)).value_or(false))
        defaults.setBool(key(tourCompletedKey), false);
    if (interrupted())
        return true;
    return !defaults.boolValue(key(tourCompletedKey)).value_or(false);
}

bool OnboardingTourWindowController::isVisible() const
{
    return m_window && m_window->isVisible();
}

// With a window already built, it refreshes permissions and brings that window forward instead of
// building another.
void OnboardingTourWindowController::show(AppState& appState)
{
    m_appState = &appState;
    if (m_services.closePopover)
        m_services.closePopover();
    if (m_window) {
        m_services.permissions.refresh();
        present();
        return;
    }
    build(appState);
    present();
}

void OnboardingTourWindowController::build(AppState& appState)
{
    // Both callbacks hold a QPointer, so they do nothing after the controller is destroyed.
    QPointer<OnboardingTourWindowController> self(this);
    auto* window = new TourWindow(
        [self] {
            if (self)
                self->windowClosed();
        },
        [self] {
            if (self && self->m_appState)
                self->m_services.permissions.refreshAndPollIfNeeded();
        });
    // The window deletes itself on close, which is why its close callback clears the controller's
    // pointers.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(L10n::literal("Welcome to Sorvane"));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, AboutStyle::windowBackground());
    window->setPalette(palette);
    window->setAutoFillBackground(true);

    const OnboardingTourServices services { appState, m_services.permissions, m_services.notifications,
        m_services.defaults, m_services.scheduler, m_services.urls, m_services.feedbackTransport };
    auto* view = new OnboardingTourView(
        services, savedStep(m_services.defaults).value_or(Step::welcome), [self](bool completed) {
            if (self)
                self->finish(completed);
        });
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window->setFixedSize(OnboardingTourView::pageWidth, OnboardingTourView::pageHeight);
    m_window = window;
    m_view = view;
}

void OnboardingTourWindowController::present()
{
    if (m_services.application)
        m_services.application->setActivationPolicy(ActivationPolicy::regular);
    presentAuxiliaryWindow(m_window, m_services.application);
}

// Setting the completed flag and removing the saved step make shouldPresentTour return false from
// now on. When monitoring was granted, onboarding is also marked completed in the permissions
// manager.
void OnboardingTourWindowController::finish(bool completed)
{
    m_services.defaults.setBool(key(tourCompletedKey), true);
    m_services.defaults.remove(key(OnboardingTourView::savedStepKey));
    if (completed)
        m_services.permissions.setHasCompletedOnboarding(true);
    close();
}

// Closing the window also fires its close callback, which runs windowClosed, so the pointers are
// cleared and the policy restored twice with the same result.
void OnboardingTourWindowController::close()
{
    if (m_window)
        m_window->close();
    m_window = nullptr;
    m_view = nullptr;
    m_appState = nullptr;
    restoreTaskbarPolicy();
}

void OnboardingTourWindowController::windowClosed()
{
    m_window = nullptr;
    m_view = nullptr;
    m_appState = nullptr;
    restoreTaskbarPolicy();
}

void OnboardingTourWindowController::restoreTaskbarPolicy()
{
    if (!m_services.application)
        return;
    // With no dock-visibility provider the app stays a regular application.
    const bool showInTaskbar = !m_services.dockVisibility || m_services.dockVisibility->shouldShowInDock();
    m_services.application->setActivationPolicy(
        showInTaskbar ? ActivationPolicy::regular : ActivationPolicy::accessory);
}
