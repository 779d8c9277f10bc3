#pragma once

#include "app/InterruptPresentation.h"
#include "app/InterruptWindowPresenting.h"
#include "model/RecoveryPrompt.h"
#include "recovery/InterruptContentView.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ApplicationActivating;
class DockVisibilityProviding;
class InterruptBannerWindow;
class InterruptMenuBarHost;
class InterruptModalWindow;
class InterruptWindowFactory;
class QScreen;

// Puts a prompt on screen and takes it away again: in a banner under the status item, or full screen with
// a fall-back to the banner when the full-screen window cannot be made visible. The same window carries
// the prompt and then the break. While it shows, the popover stays closed and suppressed. When its
// window goes away by the user's hand it tells AppState, which settles what the window hosted. Lives on
// the GUI thread.
class InterruptWindowController final : public QObject, public InterruptWindowPresenting {
    Q_OBJECT

public:
    struct Services {
        InterruptMenuBarHost& menuBar;
        InterruptWindowFactory& windows;
        ApplicationActivating& application;
        DockVisibilityProviding& dockVisibility;
        // Builds the hosted view of each presentation.
        InterruptContentFactory makeContent;
        // The screen the full-screen window covers, and whose size the window sizes come from; null when
        // there is no screen. Defaults to the screen under the pointer.
        std::function<QScreen*()> screenUnderPointer {};
    };

    explicit InterruptWindowController(Services services, QObject* parent = nullptr);
    ~InterruptWindowController() override;

    bool isPresenting() const override;
    void present(const RecoveryPrompt& prompt, const InterruptPresentation& presentation, AppState& appState,
        std::function<void()> onSucceeded, std::function<void()> onFailed) override;
    // Closes the window; a full-screen one fades out first. The close settles the prompt or the break
    // once. Ignored while a full-screen window fades out and after the last teardown.
    void dismiss() override;

    // A size the hosted view asks for (its recovery size once the break runs).
    void applySize(QSizeF size);

    std::optional<InterruptPresentation> currentPresentation() const { return m_currentPresentation; }
    const std::optional<RecoveryPrompt>& currentPrompt() const { return m_currentPrompt; }
    QWidget* hostedView() const { return m_hostedView; }
    bool hasBanner() const { return m_banner != nullptr; }
    bool hasModal() const { return m_modal != nullptr; }
    // The application-wide Escape filter of the full-screen prompt is in place.
    bool hasEscapeKeyMonitor() const { return m_escapeKeyMonitorInstalled; }

    // The screen under the pointer, else the primary screen, else the first; null without screens.
    static QScreen* screenUnderCursor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update(const RecoveryPrompt& prompt, const InterruptPresentation& presentation);
    void scheduleResize(const InterruptPresentation& presentation);
    void teardownImmediately();
    QWidget* makeHostedView(const RecoveryPrompt& prompt, const InterruptPresentation& presentation);
    void presentBanner(QSizeF size);
    void presentModal(const RecoveryPrompt& prompt, QSizeF size);
    void fallBackToBanner(const RecoveryPrompt& prompt);
    void showBanner(QSizeF size);
    void finishDismissal();
    void teardown();
    void dropWindows(bool notifyBannerClose);
    void dropHostedView();
    void restoreActivationPolicy();
    void activateRegular();
    void installEscapeKeyMonitor();
    void removeEscapeKeyMonitor();

    Services m_services;
    std::unique_ptr<InterruptBannerWindow> m_banner;
    std::unique_ptr<InterruptModalWindow> m_modal;
    QPointer<QWidget> m_hostedView;
    QPointer<AppState> m_appState;
    std::optional<InterruptPresentation> m_currentPresentation;
    std::optional<RecoveryPrompt> m_currentPrompt;
    bool m_didBeginPopoverSuppression { false };
    bool m_didTeardown { false };
    bool m_isModalDismissing { false };
    bool m_escapeKeyMonitorInstalled { false };
    std::function<void()> m_onPresentationSucceeded;
    std::function<void()> m_onPresentationFailed;
};
