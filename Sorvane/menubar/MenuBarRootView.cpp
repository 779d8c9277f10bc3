/*
 * Drives the popover content from AppState signals: a mount builds either the first-run screen or
 * the tab surface, and an unmount keeps them built but schedules a renewal of their stateful parts
 * one event-loop turn later. Every change that can alter the wanted size ends in reportSize, which
 * takes a fresh LayoutState snapshot and passes size, animation and drag permission to the size
 * sync. The static rules (contentSize, animateResize, dashboardTabSymbol and the rest) are pure
 * functions of that snapshot. Children are held by QPointer and deleted with deleteLater, because
 * one may be the sender of the change that removes it. A tab enters m_mountedTabs once and is
 * never removed, so a rebuilt surface recreates every tab already requested.
 */
#include "menubar/MenuBarRootView.h"

#include "app/ActivitySampling.h"
#include "app/AppState.h"
#include "design/Environment.h"
#include "design/MainQueue.h"
#include "design/MotionPreference.h"
#include "design/RowBands.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"
#include "menubar/DashboardView.h"
#include "menubar/PopoverPanelSizeSync.h"
#include "menubar/PopoverTabSurface.h"
#include "services/PermissionsManaging.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

using Tab = MenuBarRootView::Tab;

namespace {

// The second hover refresh after a switch catches content that settles a moment later.
constexpr int lateHoverRefreshMs = 60;

}

// Only the dashboard uses its measured height, capped at maxTabContentHeight and rounded up; e.g.
// 301.2 gives 302. Any other tab, or a dashboard not yet measured (0 or less), takes the full 478.
int MenuBarRootView::tabContentHeight(const LayoutState& state)
{
    if (state.selectedTab != Tab::dashboard || state.measuredDashboardContentHeight <= 0)
        return maxTabContentHeight;
    return int(std::ceil(std::min(state.measuredDashboardContentHeight, double(maxTabContentHeight))));
}

// Onboarding takes precedence over a running break, and a running break over the tab layout. In
// the tab case the 66 px tab bar is added and the total is capped at 544: a dashboard measured at
// 302 gives 360×368, and an unmeasured one gives 360×544 (478 + 66).
QSize MenuBarRootView::contentSize(const LayoutState& state)
{
    if (state.showOnboarding)
        return onboardingSize;
    if (state.recoveryType)
        return QSize(360, 544);
    return QSize(360, std::min(544, tabContentHeight(state) + tabBarHeight));
}

// A switch animates only when the dashboard is on one side of it, or while a break or the
// reflection prompt shows. Moving between Moments and Settings jumps straight to the new size, and
// Reduce Motion turns off every case.
bool MenuBarRootView::animateResize(const LayoutState& state)
{
    if (state.reduceMotion)
        return false;
    return state.selectedTab == Tab::dashboard || state.tabBeforeSwitch == Tab::dashboard || state.recoveryType
        || state.showReflectionPrompt;
}

bool MenuBarRootView::allowsWindowBackgroundDrag(const LayoutState& state)
{
    return !state.showOnboarding && state.selectedTab != Tab::settings;
}

// A running break decides the symbol first. Otherwise a waiting prompt shows the bell badge, but
// only while another tab is selected; on the Now tab itself the symbol follows the load level.
QString MenuBarRootView::dashboardTabSymbol(const LayoutState& state)
{
    if (state.recoveryType) {
        // The Now tab shows the wind for breathing, as the tray icon does.
        if (*state.recoveryType == RecoveryType::breathe)
            return QStringLiteral("wind");
        return symbolName(*state.recoveryType);
    }
    if (state.promptWaits && state.selectedTab != Tab::dashboard)
        return QStringLiteral("bell.badge.fill");
    return symbolName(state.level);
}

QString MenuBarRootView::title(Tab tab)
{
    switch (tab) {
    case Tab::dashboard:
        return QStringLiteral("Now");
    case Tab::history:
        return QStringLiteral("Moments");
    case Tab::settings:
        return QStringLiteral("Settings");
    }
    return {};
}

// These identifiers differ from the display titles and are what tabFromId matches against.
QString MenuBarRootView::id(Tab tab)
{
    switch (tab) {
    case Tab::dashboard:
        return QStringLiteral("dashboard");
    case Tab::history:
        return QStringLiteral("history");
    case Tab::settings:
        return QStringLiteral("settings");
    }
    return {};
}

// A linear search over allTabs; an unknown id gives nullopt.
std::optional<Tab> MenuBarRootView::tabFromId(const QString& id)
{
    for (Tab tab : allTabs) {
        if (MenuBarRootView::id(tab) == id)
            return tab;
    }
    return std::nullopt;
}

MenuBarRootView::MenuBarRootView(AppState& appState, const Clock& clock, PopoverContentFactory factory, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_clock(clock)
    , m_factory(std::move(factory))
    , m_sizeSync(new PopoverPanelSizeSync(nullptr, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(0, 0);
    resize(360, 544);
    // Onboarding is read once here. Each later showing checks it again in
    // handlePanelVisibleChanged.
    m_showOnboarding = !m_appState.permissionsManager().hasCompletedOnboarding();

    connect(&m_appState, &AppState::isPopoverContentMountedChanged, this, [this] {
        if (m_appState.isPopoverContentMounted())
            mount();
        else
            unmount();
    });
    connect(&m_appState, &AppState::isPopoverPanelVisibleChanged, this, &MenuBarRootView::handlePanelVisibleChanged);
    connect(&m_appState, &AppState::showSupportThankYouChanged, this, &MenuBarRootView::updateThankYouSheet);
    // Each of these four changes can add or remove a layer of the surface, so each one syncs the
    // surface and then reports the size.
    for (auto signal : { &AppState::activeRecoveryChanged, &AppState::showReflectionPromptChanged,
             &AppState::activePromptChanged, &AppState::cognitiveLoadChanged }) {
        connect(&m_appState, signal, this, [this] {
            if (m_surface)
                m_surface->sync();
            reportSize();
        });
    }
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            handleApplicationActive();
    });
    connect(&MotionPreference::shared(), &MotionPreference::reduceMotionChanged, this, &MenuBarRootView::reportSize);
    // Content already mounted before the connection was made is built now, since the change signal
    // will not fire for a state that already holds.
    if (m_appState.isPopoverContentMounted())
        mount();
}

MenuBarRootView::~MenuBarRootView() = default;

void MenuBarRootView::setSizeSink(PopoverSizeSink* sink)
{
    m_sizeSync->setSink(sink);
}

// rebuildBranch keeps at most one of the surface and the onboarding view. This test gates painting
// and size reports.
bool MenuBarRootView::isContentBuilt() const
{
    return m_surface || m_onboarding;
}

MenuBarRootView::LayoutState MenuBarRootView::layoutState() const
{
    LayoutState state;
    state.selectedTab = m_selectedTab;
    state.tabBeforeSwitch = m_tabBeforeSwitch;
    state.showOnboarding = m_showOnboarding;
    state.measuredDashboardContentHeight = m_measuredDashboardContentHeight;
    if (m_appState.activeRecovery())
        state.recoveryType = m_appState.activeRecovery()->type;
    state.promptWaits = m_appState.activePrompt().has_value();
    state.showReflectionPrompt = m_appState.showReflectionPrompt();
    state.reduceMotion = Environment::reduceMotion(this);
    state.level = m_appState.cognitiveLoad().level;
    return state;
}

DashboardView* MenuBarRootView::dashboard() const
{
    return m_surface ? m_surface->dashboard() : nullptr;
}

QWidget* MenuBarRootView::tabView(Tab tab) const
{
    return m_surface ? m_surface->tabView(tab) : nullptr;
}

QWidget* MenuBarRootView::recoveryCover() const
{
    return m_surface ? m_surface->recoveryCover() : nullptr;
}

QWidget* MenuBarRootView::reflectionOverlay() const
{
    return m_surface ? m_surface->reflectionOverlay() : nullptr;
}

QWidget* MenuBarRootView::tabButton(Tab tab) const
{
    return m_surface ? m_surface->tabButton(tab) : nullptr;
}

// The previous tab is recorded before the selection changes, so that animateResize sees both sides
// of the switch. Each selection of Moments raises the refresh token, so the history view gets a
// new token every time.
void MenuBarRootView::selectTab(Tab tab)
{
    if (tab == m_selectedTab)
        return;
    m_tabBeforeSwitch = m_selectedTab;
    mountTab(tab);
    if (tab == Tab::history) {
        ++m_historyRefreshToken;
        if (m_surface)
            m_surface->refreshHistory(m_historyRefreshToken);
    }
    m_selectedTab = tab;
    if (m_surface)
        m_surface->sync();
    updateAmbient();
    reportSize();
    // Hover is refreshed on the next turn, after the new layout applies, and again 60 ms later for
    // content that settles late.
    QTimer::singleShot(0, this, [this] { emit hoverRefreshRequested(); });
    QTimer::singleShot(lateHoverRefreshMs, this, [this] { emit hoverRefreshRequested(); });
}

// QSet ignores a duplicate insert. Before the surface exists, rebuildBranch later creates every
// tab in the set.
void MenuBarRootView::mountTab(Tab tab)
{
    m_mountedTabs.insert(tab);
    if (m_surface)
        m_surface->ensureTab(tab);
}

// Leaving onboarding here does not complete it. hasCompletedOnboarding stays false, so the next
// showing of the panel brings the first-run screen back.
void MenuBarRootView::openSettings()
{
    if (m_showOnboarding) {
        m_showOnboarding = false;
        rebuildBranch();
    }
    selectTab(Tab::settings);
    // selectTab returns early when Settings is already selected; this call reports the size even
    // then.
    reportSize();
}

void MenuBarRootView::handlePanelPrewarmed()
{
    mountTab(Tab::history);
    mountTab(Tab::settings);
}

void MenuBarRootView::handleInputMonitoringGranted()
{
    m_appState.activityMonitor().refreshInputMonitoring();
    copyGlobalMonitoringState();
}

void MenuBarRootView::copyGlobalMonitoringState()
{
    m_appState.setIsGlobalMonitoringActive(m_appState.activityMonitor().isGlobalMonitoringActive());
}

// Monitoring state is copied into AppState only when permission is granted, after the monitor
// refreshes its own view of input monitoring.
void MenuBarRootView::handleApplicationActive()
{
    PermissionsManaging& permissions = m_appState.permissionsManager();
    permissions.refresh();
    if (permissions.isMonitoringGranted()) {
        m_appState.activityMonitor().refreshInputMonitoring();
        copyGlobalMonitoringState();
    }
}

// Ambient motion follows visibility both ways. Marking the content as shown is what makes unmount
// schedule a renewal later.
void MenuBarRootView::handlePanelVisibleChanged()
{
    updateAmbient();
    if (!m_appState.isPopoverPanelVisible())
        return;
    m_contentShown = true;
    // Deferred one turn so that the showing itself only paints; building the other tabs and the
    // onboarding check come after.
    QTimer::singleShot(0, this, [this] {
        if (!m_appState.permissionsManager().hasCompletedOnboarding() && !m_showOnboarding) {
            m_showOnboarding = true;
            rebuildBranch();
        }
        mountTab(Tab::history);
        mountTab(Tab::settings);
        if (m_selectedTab == Tab::history) {
            ++m_historyRefreshToken;
            if (m_surface)
                m_surface->refreshHistory(m_historyRefreshToken);
        }
        reportSize();
    });
}

// rebuildBranch builds a missing branch, or only lays out and reports the size of a branch that is
// already built.
void MenuBarRootView::mount()
{
    // Reopened before the renewal after the last hiding ran: it runs now, so no state carries over.
    if (m_renewalPending)
        renewContent();
    rebuildBranch();
    updateThankYouSheet();
}

// The thank-you sheet goes at every hiding; updateThankYouSheet builds it again on the next mount
// if the flag is still set.
void MenuBarRootView::unmount()
{
    discard(m_thankYou);
    // The content stays built while hidden, so that the next showing only has to paint it; its
    // ambient motion is off with the panel. What keeps state of its own and has been shown is built
    // anew for the next showing, one turn later, away from the click that opens it.
    if (!isContentBuilt() || !m_contentShown)
        return;
    m_renewalPending = true;
    QTimer::singleShot(0, this, [this] {
        // The check skips the renewal if the panel was mounted again in the meantime; mount then
        // runs the renewal itself.
        if (m_renewalPending && !m_appState.isPopoverContentMounted())
            renewContent();
    });
}

void MenuBarRootView::renewContent()
{
    m_renewalPending = false;
    // The content counts as shown again only if the panel is visible while it is renewed.
    m_contentShown = m_appState.isPopoverPanelVisible();
    // The onboarding view is discarded so that rebuildBranch creates a fresh one, if onboarding
    // still shows.
    discard(m_onboarding);
    if (m_surface)
        m_surface->renewStatefulLayers();
    rebuildBranch();
    if (m_surface && m_mountedTabs.contains(Tab::history))
        m_surface->refreshHistory(m_historyRefreshToken);
}

void MenuBarRootView::discard(QPointer<QWidget>& child)
{
    // A child may be the sender of the change that removes it, so it goes once its handler returned.
    if (!child)
        return;
    child->hide();
    child->deleteLater();
    child = nullptr;
}

void MenuBarRootView::rebuildBranch()
{
    // Built at the first mount (the prewarm), then kept.
    if (!m_appState.isPopoverContentMounted() && !isContentBuilt())
        return;
    if (m_showOnboarding) {
        // discard takes a QPointer<QWidget>&, so the typed surface pointer is cleared inline with
        // the same hide-then-deleteLater steps.
        if (m_surface) {
            m_surface->hide();
            m_surface->deleteLater();
            m_surface = nullptr;
        }
        if (!m_onboarding) {
            m_onboarding = m_factory.makeOnboarding(
                m_appState, [this] { completeOnboarding(); }, this);
            m_onboarding->show();
        }
    } else {
        discard(m_onboarding);
        if (!m_surface) {
            m_surface = new PopoverTabSurface(*this, m_appState, m_clock, m_factory);
            for (Tab tab : allTabs) {
                if (m_mountedTabs.contains(tab))
                    m_surface->ensureTab(tab);
            }
            if (m_mountedTabs.contains(Tab::history))
                m_surface->refreshHistory(m_historyRefreshToken);
            m_surface->sync();
            m_surface->show();
        }
    }
    // A newly built branch would otherwise stack above an open thank-you sheet.
    if (m_thankYou)
        m_thankYou->raise();
    updateAmbient();
    layoutChildren();
    reportSize();
}

void MenuBarRootView::completeOnboarding()
{
    m_showOnboarding = false;
    rebuildBranch();
    m_appState.activityMonitor().refreshInputMonitoring();
    copyGlobalMonitoringState();
}

void MenuBarRootView::setMeasuredDashboardHeight(double height)
{
    // Changes of half a pixel or less are ignored, which avoids a layout and size report for
    // subpixel jitter.
    if (std::abs(height - m_measuredDashboardContentHeight) <= 0.5)
        return;
    m_measuredDashboardContentHeight = height;
    layoutChildren();
    reportSize();
}

void MenuBarRootView::updateThankYouSheet()
{
    const bool wanted = m_appState.showSupportThankYou() && m_appState.isPopoverContentMounted();
    if (wanted && !m_thankYou) {
        // The sheet is only shown while the content is mounted.
        m_thankYou = m_factory.makeThankYouSheet(
            [this] {
                // Dismissed by its own button: the sheet goes and the flag follows.
                QTimer::singleShot(0, this, [this] { m_appState.setShowSupportThankYou(false); });
            },
            this);
        m_thankYou->show();
        m_thankYou->raise();
        layoutChildren();
    } else if (!wanted) {
        discard(m_thankYou);
    }
}

void MenuBarRootView::updateAmbient()
{
    Environment::setAmbientAnimationsEnabled(this, m_appState.isPopoverPanelVisible());
    if (m_surface)
        m_surface->updateAmbient();
}

void MenuBarRootView::paintEvent(QPaintEvent* event)
{
    if (!isContentBuilt())
        return;
    // The tab surface's backdrop is opaque away from its rounded corners: a frame in the middle shows
    // nothing of this fill. (A running break's screen is left to paint the middle on this fill.)
    const QRect content(QPoint(0, 0), contentSize(layoutState()));
    // With cornerRadius 14 this is 28 rows, and straight is the content minus 28 rows at the top
    // and at the bottom.
    const int cornerRows = int(std::ceil(2 * cornerRadius));
    const QRect straight = content.adjusted(0, cornerRows, 0, -cornerRows);
    // In this case the surface's opaque backdrop covers the damaged area, so nothing is painted. A
    // recovery cover paints on this fill and so forces it.
    if (m_surface && m_surface->isVisible() && !m_surface->recoveryCover()
        && straight.contains(event->region().boundingRect()))
        return;
    QPainter painter(this);
    const QColor fill = QColor::fromRgbF(0.05f, 0.06f, 0.09f);
    // There the outline covers every pixel: plain rectangles fill them without outlining it again.
    if (straight.contains(event->region().boundingRect())) {
        // Inside the straight band, plain rectangles fill the area; the antialiased rounded
        // outline is drawn only when the damage reaches the corners.
        RowBands::paint(painter, event->region(), [&] { painter.fillRect(straight, fill); });
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(content), cornerRadius), fill);
}

void MenuBarRootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void MenuBarRootView::layoutChildren()
{
    // Every child gets the content rect computed from the current state, not from the widget's own
    // size.
    const QRect content(QPoint(0, 0), contentSize(layoutState()));
    if (m_onboarding)
        m_onboarding->setGeometry(content);
    if (m_surface)
        m_surface->setGeometry(content);
    if (m_thankYou)
        m_thankYou->setGeometry(content);
}

void MenuBarRootView::reportSize()
{
    if (!isContentBuilt())
        return;
    const LayoutState state = layoutState();
    layoutChildren();
    // The size, animation flag and drag permission are all taken from one snapshot, so they agree
    // with each other.
    m_sizeSync->report(contentSize(state), animateResize(state), allowsWindowBackgroundDrag(state));
}
