/*
 * Makes the real prompt windows for the interrupt controller: a banner panel built with the
 * optional hints, and a full-screen window. The full-screen window is wrapped in an adapter that
 * maps InterruptModalWindow calls onto RecoveryModalWindow's handlers and steps. The adapter owns
 * the window, and its fade completions hold QPointers so that a window destroyed mid-fade is
 * skipped. makeInterruptView builds the content shown in either window from the presentation
 * context.
 */
#include "recovery/RecoveryWindowFactory.h"

#include "design/PointingHandCursor.h"
#include "recovery/BannerPanel.h"
#include "recovery/RecoveryInterruptView.h"
#include "recovery/RecoveryModalWindow.h"

#include <QPointer>

namespace {

// The full-screen window as the controller drives it, in the order the window expects its steps.
class ModalWindowAdapter final : public InterruptModalWindow {
public:
    explicit ModalWindowAdapter(std::unique_ptr<RecoveryModalWindow> window)
        : m_window(std::move(window))
    {
    }

    void setPresentationHandlers(std::function<void()> onSucceeded, std::function<void()> onFailed) override
    {
        m_window->onPresentationSucceeded = std::move(onSucceeded);
        m_window->onPresentationFailed = std::move(onFailed);
    }
    void setOnCloseRequested(std::function<void()> onCloseRequested) override
    {
        m_window->onCloseRequested = std::move(onCloseRequested);
    }
    void installHostedView(QWidget* view, QSizeF size) override { m_window->installHostedView(view, size); }
    void beginPresentation() override
    {
        m_window->bringToFront();
        m_window->resetPresentationState();
        m_window->bringToFront();
        m_window->armWatchdog();
        // The fade-in's completion checks that the window still exists before evaluating the
        // presentation, which happens only after the fade ends.
        QPointer<RecoveryModalWindow> window(m_window.get());
        m_window->fade(1, [window] {
            if (window)
                window->evaluatePresentation();
        });
    }
    void resizeHostedView(QSizeF size) override
    {
        m_window->moveToScreenUnderMouse();
        m_window->resizeHostedView(size);
    }
    bool isVisible() const override { return m_window->isVisible(); }
    bool isEffectivelyVisible() const override { return m_window->isEffectivelyVisible(); }
    void prepareForDismissal() override
    {
        // A watchdog still pending finds nobody to report to.
        m_window->onPresentationSucceeded = nullptr;
        m_window->onPresentationFailed = nullptr;
        m_window->resetPresentationState();
        m_window->setIgnoresMouseEvents(true);
        PointingHandCursor::reset();
    }
    void fadeOut(std::function<void()> completion) override
    {
        QPointer<RecoveryModalWindow> window(m_window.get());
        // The caller's completion runs whether or not the window still exists, so the controller's
        // dismissal goes on either way.
        m_window->fade(0, [window, completion = std::move(completion)] {
            if (window)
                window->hide();
            if (completion)
                completion();
        });
    }
    void teardown() override
    {
        // The close handler is cleared first, so the window no longer holds the controller's
        // callback during its teardown.
        m_window->onCloseRequested = nullptr;
        m_window->teardown();
    }
    QWidget* widget() override { return m_window.get(); }

private:
    std::unique_ptr<RecoveryModalWindow> m_window;
};

}

std::unique_ptr<InterruptBannerWindow> RecoveryWindowFactory::makeBanner()
{
    return std::make_unique<BannerPanel>(m_services.bannerHints);
}

std::unique_ptr<InterruptModalWindow> RecoveryWindowFactory::makeModal(QScreen* screen)
{
    // Without a screen, no window is made and the caller gets null.
    if (!screen)
        return nullptr;
    return std::make_unique<ModalWindowAdapter>(
        std::make_unique<RecoveryModalWindow>(screen, m_services.modalSystem, m_services.scheduler));
}

std::unique_ptr<QWidget> RecoveryWindowFactory::makeInterruptView(const InterruptContentContext& context)
{
    // Without an AppState there is nothing to show, so null is returned.
    if (!context.appState)
        return nullptr;
    return std::make_unique<RecoveryInterruptView>(*context.appState, context.prompt, context.presentation.style,
        context.presentation.promptSize, context.presentation.recoverySize, context.requestClose,
        context.requestResize);
}
