#include "recovery/InterruptWindowController.h"

#include "app/AppState.h"
#include "design/MainQueue.h"
#include "recovery/InterruptMenuBarHost.h"
#include "recovery/InterruptWindows.h"
#include "sensing/SessionEndReason.h"
#include "services/ApplicationActivating.h"
#include "services/DockVisibilityProviding.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace {

// A window may be dropped from inside one of its own handlers (a close that settles the prompt), so it
// is destroyed on a later turn, never under the caller's feet.
template<typename Window> void destroyLater(QObject* context, std::unique_ptr<Window> window)
{
    if (!window)
        return;
    QMetaObject::invokeMethod(
        context, [owned = std::shared_ptr<Window>(std::move(window))] {}, Qt::QueuedConnection);
}

void run(const std::function<void()>& handler)
{
    // A copy: the handler may replace the stored one while it runs.
    if (std::function<void()> copy = handler)
        copy();
}

}

InterruptWindowController::InterruptWindowController(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.screenUnderPointer)
        m_services.screenUnderPointer = &InterruptWindowController::screenUnderCursor;
}

InterruptWindowController::~InterruptWindowController()
{
    removeEscapeKeyMonitor();
    if (m_modal)
        m_modal->teardown();
    if (m_banner)
        m_banner->closeWithoutNotifying();
    m_banner.reset();
    m_modal.reset();
    delete m_hostedView.data();
}

QScreen* InterruptWindowController::screenUnderCursor()
{
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen;
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

bool InterruptWindowController::isPresenting() const
{
    if (m_modal && m_modal->isVisible())
        return m_modal->isEffectivelyVisible();
    return m_banner && m_banner->isVisible();
}

void InterruptWindowController::present(const RecoveryPrompt& prompt, const InterruptPresentation& requested,
    AppState& appState, std::function<void()> onSucceeded, std::function<void()> onFailed)
{
    m_onPresentationSucceeded = std::move(onSucceeded);
    m_onPresentationFailed = std::move(onFailed);

    // The sizes follow the screen the prompt will appear on; the style and the sound stay as asked.
    InterruptPresentation presentation = requested;
    if (QScreen* screen = m_services.screenUnderPointer()) {
        const InterruptPresentation sized
            = InterruptPresentation::forLevel(prompt.level, QSizeF(screen->geometry().size()));
        if (sized.style == presentation.style) {
            presentation.promptSize = sized.promptSize;
            presentation.recoverySize = sized.recoverySize;
        }
    }

    m_appState = &appState;
    m_currentPrompt = prompt;
    const std::optional<InterruptPresentationStyle> previousStyle
        = m_currentPresentation ? std::optional(m_currentPresentation->style) : std::nullopt;
    m_currentPresentation = presentation;
    m_didTeardown = false;
    m_services.menuBar.closePopover();

    if (isPresenting() && previousStyle == presentation.style) {
        update(prompt, presentation);
        scheduleResize(presentation);
        return;
    }
    // Any earlier window goes first, also one still fading in or waiting for its turn, so that a new
    // prompt never leaves a second window behind.
    teardownImmediately();

    if (!m_didBeginPopoverSuppression) {
        m_services.menuBar.beginPopoverSuppression();
        m_didBeginPopoverSuppression = true;
    }
    QWidget* view = makeHostedView(prompt, presentation);
    const QPointer<QWidget> shown(view);
    const bool modal = presentation.style == InterruptPresentationStyle::modal;
    const QSizeF size = presentation.promptSize;
    runOnMainQueue(this, [this, shown, modal, prompt, size] {
        // A teardown or a newer presentation in the meantime: this one shows nothing.
        if (m_didTeardown || !shown || shown != m_hostedView)
            return;
        if (modal)
            presentModal(prompt, size);
        else
            presentBanner(size);
    });
}

QWidget* InterruptWindowController::makeHostedView(
    const RecoveryPrompt& prompt, const InterruptPresentation& presentation)
{
    QPointer<InterruptWindowController> self(this);
    InterruptContentContext context {
        prompt,
        presentation,
        m_appState.data(),
        [self] {
            if (self)
                self->dismiss();
        },
        [self](QSizeF size) {
            if (self)
                self->applySize(size);
        },
    };
    dropHostedView();
    std::unique_ptr<QWidget> view = m_services.makeContent ? m_services.makeContent(context) : nullptr;
    if (!view)
        view = std::make_unique<QWidget>();
    view->resize(presentation.promptSize.toSize());
    m_hostedView = view.release();
    return m_hostedView;
}

void InterruptWindowController::update(const RecoveryPrompt& prompt, const InterruptPresentation& presentation)
{
    QWidget* view = makeHostedView(prompt, presentation);
    if (m_banner)
        m_banner->setHostedView(view);
    else if (m_modal)
        m_modal->installHostedView(view, presentation.promptSize);
}

void InterruptWindowController::scheduleResize(const InterruptPresentation& presentation)
{
    runOnMainQueue(this, [this, presentation] {
        if (m_didTeardown)
            return;
        applySize(presentation.promptSize);
        if (presentation.style == InterruptPresentationStyle::modal) {
            activateRegular();
            if (m_modal)
                m_modal->beginPresentation();
            return;
        }
        const std::optional<QRect> anchor = m_services.menuBar.statusItemAnchor();
        if (!anchor)
            return;
        if (m_banner)
            m_banner->showUnder(anchor, presentation.promptSize);
        run(m_onPresentationSucceeded);
    });
}

void InterruptWindowController::applySize(QSizeF size)
{
    if (m_banner)
        m_banner->resize(m_services.menuBar.statusItemAnchor(), size);
    else if (m_modal)
        m_modal->resizeHostedView(size);
}

void InterruptWindowController::teardownImmediately()
{
    m_isModalDismissing = false;
    removeEscapeKeyMonitor();
    // The old prompt is not settled here: the new presentation takes its place.
    dropWindows(false);
    dropHostedView();
}

void InterruptWindowController::presentBanner(QSizeF size)
{
    if (!m_services.menuBar.statusItemAnchor()) {
        run(m_onPresentationFailed);
        return;
    }
    showBanner(size);
    logInterruptOutcome(QStringLiteral("banner"), m_currentPrompt ? m_currentPrompt->level : RecoveryTriggerLevel(0));
    run(m_onPresentationSucceeded);
}

void InterruptWindowController::showBanner(QSizeF size)
{
    m_banner = m_services.windows.makeBanner();
    QPointer<InterruptWindowController> self(this);
    m_banner->setOnClose([self] {
        if (self)
            self->finishDismissal();
    });
    // A view that was faded on a failed full-screen window shows at full opacity here.
    if (m_hostedView)
        m_hostedView->setGraphicsEffect(nullptr);
    m_banner->setHostedView(m_hostedView);
    m_banner->showUnder(m_services.menuBar.statusItemAnchor(), size);
}

void InterruptWindowController::presentModal(const RecoveryPrompt& prompt, QSizeF size)
{
    if (m_hostedView)
        m_hostedView->resize(size.toSize());
    QScreen* screen = m_services.screenUnderPointer();
    if (screen)
        m_modal = m_services.windows.makeModal(screen);
    if (!m_modal) {
        fallBackToBanner(prompt);
        return;
    }
    QPointer<InterruptWindowController> self(this);
    InterruptModalWindow* window = m_modal.get();
    const RecoveryTriggerLevel level = prompt.level;
    m_modal->setPresentationHandlers(
        [self, level] {
            if (!self)
                return;
            logInterruptOutcome(QStringLiteral("modal"), level);
            run(self->m_onPresentationSucceeded);
        },
        [self, window, prompt] {
            // Only the window that failed falls back; a replaced one has nothing left to say.
            if (self && self->m_modal.get() == window)
                self->fallBackToBanner(prompt);
        });
    // Closed through the window manager, the window goes the way of the close button: the open prompt
    // counts as dismissed, a running break ends.
    m_modal->setOnCloseRequested([self] {
        if (self)
            self->dismiss();
    });
    m_modal->installHostedView(m_hostedView, size);
    installEscapeKeyMonitor();
    activateRegular();
    m_modal->beginPresentation();
}

void InterruptWindowController::fallBackToBanner(const RecoveryPrompt& prompt)
{
    if (m_didTeardown)
        return;
    removeEscapeKeyMonitor();
    if (m_modal) {
        m_modal->teardown();
        destroyLater(this, std::move(m_modal));
    }
    restoreActivationPolicy();

    InterruptPresentation presentation
        = InterruptPresentation::forLevel(RecoveryTriggerLevel::recommended, std::nullopt);
    presentation.playsCriticalSound
        = prompt.level == RecoveryTriggerLevel::highPriority || prompt.level == RecoveryTriggerLevel::immersive;
    m_currentPresentation = presentation;

    if (m_services.menuBar.statusItemAnchor()) {
        // The view made for the full-screen window centres a hero far larger than the banner; the banner
        // hosts the card made for its own sizes.
        makeHostedView(prompt, presentation);
        showBanner(presentation.promptSize);
        logInterruptOutcome(QStringLiteral("banner_fallback"), prompt.level);
        run(m_onPresentationSucceeded);
        return;
    }
    if (m_didBeginPopoverSuppression) {
        m_services.menuBar.endPopoverSuppression();
        m_didBeginPopoverSuppression = false;
    }
    m_services.menuBar.resetPopoverSuppression();
    restoreActivationPolicy();
    run(m_onPresentationFailed);
}

void InterruptWindowController::dismiss()
{
    if (m_didTeardown || m_isModalDismissing)
        return;
    if (!m_modal) {
        if (m_banner)
            m_banner->close();
        else
            teardown();
        return;
    }
    m_isModalDismissing = true;
    removeEscapeKeyMonitor();
    m_modal->prepareForDismissal();
    if (!m_modal->isVisible()) {
        m_isModalDismissing = false;
        finishDismissal();
        return;
    }
    QPointer<InterruptWindowController> self(this);
    InterruptModalWindow* window = m_modal.get();
    m_modal->fadeOut([self, window] {
        // A window replaced during its fade no longer speaks for the current prompt.
        if (!self || self->m_modal.get() != window)
            return;
        self->m_isModalDismissing = false;
        self->finishDismissal();
    });
}

void InterruptWindowController::finishDismissal()
{
    if (m_didTeardown)
        return;
    // AppState settles only what this window hosted: the prompt while still open, or the break started
    // from it. What "Later", a menu break or an ended break already settled stays settled.
    if (m_appState && m_currentPrompt)
        m_appState->interruptWindowDidClose(m_currentPrompt->id);
    teardown();
}

void InterruptWindowController::teardown()
{
    if (m_didTeardown)
        return;
    m_didTeardown = true;
    m_isModalDismissing = false;
    removeEscapeKeyMonitor();
    dropWindows(false);
    dropHostedView();
    m_currentPresentation.reset();
    m_currentPrompt.reset();
    m_appState.clear();
    if (m_didBeginPopoverSuppression) {
        m_services.menuBar.endPopoverSuppression();
        m_didBeginPopoverSuppression = false;
    }
    m_services.menuBar.resetPopoverSuppression();
    restoreActivationPolicy();
    m_onPresentationFailed = nullptr;
    m_onPresentationSucceeded = nullptr;
}

void InterruptWindowController::dropWindows(bool notifyBannerClose)
{
    if (m_modal) {
        m_modal->teardown();
        destroyLater(this, std::move(m_modal));
    }
    if (m_banner) {
        if (notifyBannerClose)
            m_banner->close();
        else
            m_banner->closeWithoutNotifying();
        destroyLater(this, std::move(m_banner));
    }
}

void InterruptWindowController::dropHostedView()
{
    if (m_hostedView) {
        m_hostedView->hide();
        m_hostedView->deleteLater();
    }
    m_hostedView.clear();
}

void InterruptWindowController::restoreActivationPolicy()
{
    runOnMainQueue(this, [this] {
        m_services.application.setActivationPolicy(
            m_services.dockVisibility.shouldShowInDock() ? ActivationPolicy::regular : ActivationPolicy::accessory);
    });
}

void InterruptWindowController::activateRegular()
{
    m_services.application.setActivationPolicy(ActivationPolicy::regular);
    m_services.application.activateIgnoringOtherApps();
}

void InterruptWindowController::installEscapeKeyMonitor()
{
    removeEscapeKeyMonitor();
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_escapeKeyMonitorInstalled = true;
    }
}

void InterruptWindowController::removeEscapeKeyMonitor()
{
    if (!m_escapeKeyMonitorInstalled)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    m_escapeKeyMonitorInstalled = false;
}

bool InterruptWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_modal || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* modalWidget = m_modal->widget();
    // Escape belongs to the full-screen prompt only when it is that window's key press.
    if (key->key() != Qt::Key_Escape || !modalWidget || static_cast<QWidget*>(watched)->window() != modalWidget)
        return QObject::eventFilter(watched, event);
    runOnMainQueue(this, [this] { dismiss(); });
    return true;
}
