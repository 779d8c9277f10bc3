/*
 * Owns the popover window's life: it builds the panel and root view lazily, and can show it once
 * hidden and off-screen to prewarm it. Later it shows, toggles, closes or parks it in response to
 * tray clicks, focus loss and suppression. The panel is placed with PopoverGeometry against the
 * screen under the tray anchor. The root view reports content sizes back through the size-sink
 * methods. Those sizes are capped to the screen and remembered while hidden, then applied on the
 * next showing, with growth optionally animated. m_lastContentSize, m_lastAppliedSize and
 * m_hasAppliedInitialSize carry that sizing state between show() and applyContentSize().
 */
#include "menubar/PopoverHost.h"

#include "app/AppState.h"
#include "design/Environment.h"
#include "design/PointingHandCursor.h"
#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverGeometry.h"
#include "recovery/FloatingWindowHinting.h"
#include "services/QtDelayScheduler.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWindow>

// m_ownScheduler is declared before m_scheduler, so the reference binds to an already-built
// scheduler when none is passed in.
PopoverHost::PopoverHost(
    AppState& appState, const Clock& clock, DelayScheduler* scheduler, PopoverContentFactory factory, QObject* parent)
    : QObject(parent)
    , m_appState(appState)
    , m_clock(clock)
    , m_ownScheduler(scheduler ? nullptr : std::make_unique<QtDelayScheduler>())
    , m_scheduler(scheduler ? *scheduler : *m_ownScheduler)
    , m_factory(std::move(factory))
{
}

PopoverHost::~PopoverHost()
{
    // If the panel was already destroyed, the QPointer is null and delete does nothing.
    delete m_panel;
}

void PopoverHost::setSuppressionTest(std::function<bool()> isSuppressed)
{
    m_isSuppressed = std::move(isSuppressed);
}

void PopoverHost::setContentFactory(PopoverContentFactory factory)
{
    // The root view was built from the current factory, so a factory passed once the panel exists
    // is ignored.
    if (!m_panel)
        m_factory = std::move(factory);
}

void PopoverHost::setAnchorProvider(std::function<std::optional<QRect>()> anchor)
{
    m_anchor = std::move(anchor);
}

void PopoverHost::setWindowHints(FloatingWindowHinting* hints)
{
    m_windowHints = hints;
    // This is called both here and after the panel is built, so the hints and the panel may arrive
    // in either order.
    followCompositor();
}

void PopoverHost::setGlobalPressSource(GlobalPressSource* source)
{
    m_globalPresses = source;
    if (m_panel)
        m_panel->setGlobalPressSource(source);
}

void PopoverHost::followCompositor()
{
    // Runs once, and only when both the hints and the panel exist.
    if (!m_windowHints || !m_panel || m_followsCompositor)
        return;
    m_followsCompositor = true;
    m_panel->setInputAreaSetter([this](const QRect& area) {
        if (m_windowHints && m_panel)
            m_windowHints->setInputArea(*m_panel, area);
    });
    m_panel->setCompositing(m_windowHints->hasCompositor());
    // The compositor watch may outlive the panel; the guarded pointer makes its callback do
    // nothing then.
    QPointer<MenuBarPopoverPanel> panel(m_panel);
    m_windowHints->watchCompositor(*m_panel, [panel](bool running) {
        if (panel)
            panel->setCompositing(running);
    });
}

MenuBarPopoverPanel* PopoverHost::panel() const
{
    return m_panel;
}

MenuBarRootView* PopoverHost::rootView() const
{
    return m_rootView;
}

bool PopoverHost::isSuppressed() const
{
    return m_isSuppressed && m_isSuppressed();
}

bool PopoverHost::isShown() const
{
    // A prewarming panel is visible but transparent and parked, so it does not count as shown.
    return m_panel && m_panel->isVisible() && !m_isPrewarming;
}

std::optional<QRect> PopoverHost::anchor() const
{
    return m_anchor ? m_anchor() : std::nullopt;
}

QScreen* PopoverHost::anchorScreen() const
{
    // An anchor whose centre lies on no screen falls back to the primary screen.
    if (const std::optional<QRect> area = anchor()) {
        if (QScreen* screen = QGuiApplication::screenAt(area->center()))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

QRect PopoverHost::frameFor(QSize size) const
{
    std::optional<QRect> available;
    if (QScreen* screen = anchorScreen())
        available = screen->availableGeometry();
    // Without an anchor the empty rectangle sends the panel to the area's top-right corner.
    return PopoverGeometry::frame(anchor().value_or(QRect()), size, available);
}

int PopoverHost::maxPopoverHeight() const
{
    QScreen* screen = anchorScreen();
    return PopoverGeometry::maxHeight(screen ? std::optional(screen->availableGeometry().height()) : std::nullopt);
}

void PopoverHost::makePanelIfNeeded()
{
    if (m_panel)
        return;
    m_rootView = new MenuBarRootView(m_appState, m_clock, m_factory);
    m_rootView->setSizeSink(this);
    m_panel = new MenuBarPopoverPanel(m_rootView);
    // Before any size was reported, the panel starts at 360 × 544.
    m_panel->setContentSize(m_lastContentSize.isEmpty() ? PopoverGeometry::defaultSize : m_lastContentSize);
    m_panel->setSuppressionTest([this] { return isSuppressed(); });
    m_panel->setGlobalPressSource(m_globalPresses);
    m_panel->setStatusItemArea([this] { return anchor(); });
    m_panel->setMovableByBackground(m_allowsWindowBackgroundDrag);
    // Focus loss and a click outside both take the same path, which may close the popover.
    connect(m_panel, &MenuBarPopoverPanel::resignedKey, this, &PopoverHost::panelDidResignKey);
    connect(m_panel, &MenuBarPopoverPanel::outsideClicked, this, &PopoverHost::panelDidResignKey);
    connect(m_rootView, &MenuBarRootView::hoverRefreshRequested, m_panel, &MenuBarPopoverPanel::refreshHover);
    // The ending process stops monitoring once; AppState ignores a second call.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_appState.stopMonitoring(); });
    followCompositor();
    emit panelBuilt();
}

void PopoverHost::applyWindowHints()
{
    // The window manager drops the states of a hidden window, so they go on before every showing.
    if (m_windowHints && m_panel)
        m_windowHints->apply(*m_panel, FloatingWindowHinting::Kind::popover);
}

void PopoverHost::prewarm(std::function<void()> done)
{
    // Only the first build is prewarmed; once a panel exists, done runs at once.
    if (m_panel) {
        if (done)
            done();
        return;
    }
    makePanelIfNeeded();
    m_isPrewarming = true;
    // Transparent, off-screen and without taking focus, so the showing is not seen and steals
    // nothing.
    m_panel->setWindowOpacity(0);
    m_panel->move(parkingOrigin);
    m_panel->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Mounting makes the tabs build their content for the hidden frame; it is unmounted again
    // afterwards.
    if (!m_appState.isPopoverContentMounted())
        m_appState.setIsPopoverContentMounted(true);
    applyWindowHints();
    m_panel->show();
    QPointer<PopoverHost> self(this);
    // One turn of the event loop lets the mounted content lay out and paint before it is measured.
    QTimer::singleShot(0, this, [this, done = std::move(done)] {
        if (m_rootView)
            m_rootView->handlePanelPrewarmed();
        if (m_panel) {
            m_panel->ensurePolished();
            if (QLayout* layout = m_panel->layout())
                layout->activate();
            // A window parked off the screen is never exposed, so nothing may have painted it yet: one
            // frame drawn aside fills the caches of glyphs, symbols, glass and rings before the first
            // click.
            m_panel->grab();
            // Opacity and activation are restored so the next real show() behaves normally.
            m_panel->hide();
            m_panel->setWindowOpacity(1);
            m_panel->setAttribute(Qt::WA_ShowWithoutActivating, false);
        }
        m_isPrewarming = false;
        if (m_appState.isPopoverContentMounted())
            m_appState.setIsPopoverContentMounted(false);
        emit prewarmed();
        if (done)
            done();
    });
}

void PopoverHost::show()
{
    // Asking to show while suppressed closes the popover instead.
    if (isSuppressed()) {
        close();
        return;
    }
    // Without a tray icon there is nowhere to hang the panel, so nothing happens.
    if (!anchor())
        return;
    makePanelIfNeeded();
    m_panel->setWindowOpacity(1);
    m_appState.setPopoverPanelVisible(true);
    if (QLayout* layout = m_panel->layout())
        layout->activate();
    const QSize size = m_lastContentSize.width() > 0 && m_lastContentSize.height() > 0 ? m_lastContentSize
                                                                                       : PopoverGeometry::defaultSize;
    m_panel->setContentFrame(frameFor(size));
    m_panel->setMovableByBackground(m_allowsWindowBackgroundDrag);
    applyWindowHints();
    m_panel->show();
    // A window opened from a tray click may be refused focus; it asks for it explicitly.
    m_panel->raise();
    m_panel->activateWindow();
    m_panel->installOutsideClickMonitor();
    m_lastContentSize = size;
    m_lastAppliedSize = size;
    m_hasAppliedInitialSize = true;
    emit shownChanged(true);
}

void PopoverHost::close()
{
    m_appState.setPopoverPanelVisible(false);
    if (m_panel) {
        // shownChanged(false) is emitted only on a real transition from visible.
        const bool wasShown = m_panel->isVisible();
        m_panel->hide();
        m_panel->removeOutsideClickMonitor();
        PointingHandCursor::reset();
        if (wasShown)
            emit shownChanged(false);
    }
}

void PopoverHost::hideForSuppression()
{
    if (!m_panel)
        return;
    const bool wasShown = m_panel->isVisible();
    // Unlike close(), the outside-click monitor stays installed.
    m_panel->setWindowOpacity(0);
    m_panel->move(parkingOrigin);
    m_panel->hide();
    m_appState.setPopoverPanelVisible(false);
    if (wasShown)
        emit shownChanged(false);
}

void PopoverHost::restoreOpacity()
{
    if (m_panel)
        m_panel->setWindowOpacity(1);
}

bool PopoverHost::isPopoverWindow(const QWindow* window) const
{
    return window && m_panel && m_panel->windowHandle() == window;
}

void PopoverHost::handleStatusItemClick()
{
    if (isSuppressed())
        return;
    const std::optional<std::chrono::steady_clock::time_point> closedByFocusLossAt = m_closedByFocusLossAt;
    m_closedByFocusLossAt.reset();
    // Example: a press at t closes the popover by focus loss and its release arrives at t + 150
    // ms, which is under 400 ms, so the click is swallowed. The stamp is consumed either way, so
    // the next click toggles normally.
    if (closedByFocusLossAt && std::chrono::steady_clock::now() - *closedByFocusLossAt < trayClickSpan)
        return;
    if (isShown())
        close();
    else
        show();
}

void PopoverHost::showIfHidden()
{
    if (isSuppressed())
        return;
    if (!isShown())
        show();
}

void PopoverHost::showWhenReady()
{
    if (m_appState.showReflectionPrompt())
        showWhenReady(0);
}

void PopoverHost::showWhenReady(int attempt)
{
    // Once the question is no longer wanted, pending retries stop.
    if (!m_appState.showReflectionPrompt())
        return;
    if (!isSuppressed()) {
        show();
        return;
    }
    // Attempts 1…24 are scheduled; 24 × 0.15 s gives the 3.6 s limit.
    if (attempt > lastReflectionAttempt)
        return;
    QPointer<PopoverHost> self(this);
    m_scheduler.schedule(reflectionRetryInterval, [self, attempt] {
        if (self)
            self->showWhenReady(attempt + 1);
    });
}

void PopoverHost::panelDidResignKey()
{
    // While the after-break question shows, losing focus keeps the popover open.
    if (m_appState.showReflectionPrompt())
        return;
    if (isShown()) {
        close();
        const std::optional<QRect> icon = anchor();
        // Only a close with the pointer on the icon is stamped, since that is where a toggling
        // click follows.
        if (icon && icon->contains(QCursor::pos()))
            m_closedByFocusLossAt = std::chrono::steady_clock::now();
    }
}

void PopoverHost::noteContentSize(QSize size)
{
    // Recorded only; the next show() uses it.
    m_lastContentSize = size;
}

void PopoverHost::applyContentSize(QSize size, bool animate, bool allowsWindowBackgroundDrag)
{
    m_allowsWindowBackgroundDrag = allowsWindowBackgroundDrag;
    if (m_panel)
        m_panel->setMovableByBackground(allowsWindowBackgroundDrag);
    // The drag flag above still applies even when a size is rejected.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // Only the height is capped, and the width passes through.
    const QSize capped(size.width(), std::min(maxPopoverHeight(), size.height()));
    // A hidden or suppressed popover just remembers the size for its next showing.
    if (isSuppressed() || !isShown()) {
        m_lastContentSize = capped;
        return;
    }
    // Growth animates from what the panel shows; shrinking never does.
    const bool grows = capped.width() >= m_lastAppliedSize.width() && capped.height() >= m_lastAppliedSize.height()
        && capped != m_lastAppliedSize;
    // The very first size applied after creation never animates.
    const bool animated = animate && m_hasAppliedInitialSize && grows && !Environment::reduceMotion(m_panel);
    m_panel->resizeTo(frameFor(capped), animated);
    m_lastContentSize = capped;
    m_lastAppliedSize = capped;
    m_hasAppliedInitialSize = true;
}
