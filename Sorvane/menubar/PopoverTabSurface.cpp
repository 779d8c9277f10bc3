/*
 * Builds and drives the popover's tab surface under the root view: a tab bar, a content area
 * holding the tabs built so far, an optional dim overlay carrying the reflection prompt, and an
 * optional recovery cover over everything. ensureTab builds tabs on demand through the content
 * factory, and pointing at a tab button asks the root to mount its tab. sync() is where the
 * widgets are brought in line with the root's selected tab and AppState's prompt, break and load
 * level. It then lays out the layers and repaints only when the painted state changed. Partial
 * repaints of the middle can reuse a cached backdrop image.
 */
#include "menubar/PopoverTabSurface.h"

#include "app/AppState.h"
#include "design/Environment.h"
#include "design/GlassSurface.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/RowBands.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"
#include "menubar/DashboardView.h"
#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/PopoverFadeCover.h"
#include "menubar/PopoverFonts.h"
#include "menubar/PopoverTabSymbol.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

using Tab = MenuBarRootView::Tab;

namespace {

// Length of the blend between two load levels' dashboard gradients, in milliseconds.
constexpr double backdropDurationMs = 600;
// Base gradient colours, running from the top-left corner to the bottom-right one.
const QColor backdropTop = QColor::fromRgbF(0.07f, 0.08f, 0.12f);
const QColor backdropBottom = QColor::fromRgbF(0.05f, 0.06f, 0.09f);

// The dim layer and the after-break question centred on it.
class ReflectionOverlay final : public QWidget {
public:
    explicit ReflectionOverlay(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    // Dims whatever lies below with 42 % black; the prompt card is laid on top as a child.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.42f));
    }
    // Accepting the press stops it from propagating to the content area, so a click on the dim
    // area does nothing.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

}

PopoverTabSurface::PopoverTabSurface(
    MenuBarRootView& root, AppState& appState, const Clock& clock, const PopoverContentFactory& factory)
    : QWidget(&root)
    , m_root(root)
    , m_appState(appState)
    , m_clock(clock)
    , m_factory(factory)
{
    // Both levels start at the current load, so the first sync finds no level change and starts no
    // blend.
    m_backdropLevel = m_previousBackdropLevel = appState.cognitiveLoad().level;
    buildTabBar();
    m_contentArea = new QWidget(this);
    m_contentArea->setObjectName(QStringLiteral("tabContentArea"));
    // Created after the tab bar and content area, so it stacks above them; sync raises it again
    // over layers added later.
    m_fadeCover = new PopoverFadeCover(this);
}

void PopoverTabSurface::buildTabBar()
{
    m_tabBar = new WindowDragSuppressor(this);
    m_tabBar->setObjectName(QStringLiteral("tabBar"));
    auto* row = new QHBoxLayout(m_tabBar);
    row->setContentsMargins(16, 12, 16, 10);
    row->setSpacing(12);
    // One button per tab, each a symbol over a title; the map keyed by tab lets later updates find
    // each tab's parts.
    for (Tab tab : MenuBarRootView::allTabs) {
        TabButtonParts parts;
        parts.button = new InteractiveButton(InteractiveHighlightShape::roundedRect(12), m_tabBar);
        parts.button->setObjectName(MenuBarRootView::id(tab));
        parts.button->setAccessibleName(MenuBarRootView::title(tab));
        parts.button->setMinimumHeight(44);
        parts.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* column = new QVBoxLayout(parts.button);
        column->setContentsMargins(0, 6, 0, 6);
        column->setSpacing(4);
        parts.symbol = new PopoverTabSymbol(12, SymbolWeight::medium, parts.button);
        parts.symbol->setColor(Palette::textSecondary());
        parts.title = PopoverFonts::label(
            MenuBarRootView::title(tab), 10, QFont::Medium, Palette::textSecondary(), parts.button);
        column->addWidget(parts.symbol, 0, Qt::AlignHCenter);
        column->addWidget(parts.title, 0, Qt::AlignHCenter);
        // The glass is painted only behind the selected tab. updateTabButtons calls update on
        // every button so this runs again after a selection change.
        parts.button->setBackgroundPainter([this, tab](QPainter& painter, const QRectF& rect) {
            if (m_root.selectedTab() != tab)
                return;
            GlassSurface surface;
            surface.shape = Shape::roundedRect(12);
            surface.tintOpacity = 0;
            surface.paint(painter, rect);
        });
        // A click only asks the root to select the tab; the surface follows when sync runs.
        connect(parts.button, &QAbstractButton::clicked, this, [this, tab] { m_root.selectTab(tab); });
        parts.button->installEventFilter(this);
        row->addWidget(parts.button);
        m_buttons[tab] = parts;
    }
}

bool PopoverTabSurface::eventFilter(QObject* watched, QEvent* event)
{
    // Pointing at a tab builds it, so that the click finds it ready.
    if (event->type() == QEvent::Enter) {
        for (const auto& [tab, parts] : m_buttons) {
            if (parts.button == watched)
                m_root.mountTab(tab);
        }
    }
    // The dashboard's layout requests are measured on the next event-loop turn, after the layout
    // has settled, and the height goes to the root.
    if (event->type() == QEvent::LayoutRequest && watched == dashboard())
        QTimer::singleShot(0, this, &PopoverTabSurface::measureDashboard);
    return QWidget::eventFilter(watched, event);
}

DashboardView* PopoverTabSurface::dashboard() const
{
    // A view that was destroyed leaves a null QPointer, so this returns null then as well.
    auto found = m_tabs.find(Tab::dashboard);
    return found == m_tabs.end() ? nullptr : static_cast<DashboardView*>(found->second.data());
}

QWidget* PopoverTabSurface::tabView(Tab tab) const
{
    auto found = m_tabs.find(tab);
    return found == m_tabs.end() ? nullptr : found->second.data();
}

QWidget* PopoverTabSurface::tabButton(Tab tab) const
{
    // at() throws for a tab that has no button; buildTabBar adds one for each tab in allTabs.
    return m_buttons.at(tab).button;
}

QString PopoverTabSurface::shownDashboardSymbol() const
{
    return m_buttons.at(Tab::dashboard).symbol->name();
}

PopoverTabSymbol* PopoverTabSurface::tabSymbol(Tab tab) const
{
    return m_buttons.at(tab).symbol;
}

void PopoverTabSurface::ensureTab(Tab tab)
{
    // A tab whose view was destroyed reads as null here and is built anew.
    if (tabView(tab))
        return;
    QWidget* view = nullptr;
    switch (tab) {
    case Tab::dashboard: {
        auto* dashboardView = new DashboardView(m_appState, m_clock, m_factory, m_contentArea);
        // Only the dashboard is filtered, for the layout requests that drive measureDashboard.
        dashboardView->installEventFilter(this);
        view = dashboardView;
        break;
    }
    case Tab::history:
        view = m_factory.makeHistory(m_appState, m_contentArea);
        break;
    case Tab::settings:
        view = m_factory.makeSettings(m_appState, m_contentArea);
        break;
    }
    view->setObjectName(MenuBarRootView::id(tab) + QStringLiteral("Tab"));
    m_tabs[tab] = view;
    // Measured right away as well as on later layout requests, so the root has a height from the
    // start.
    if (tab == Tab::dashboard)
        measureDashboard();
    sync();
    if (tab != m_root.selectedTab()) {
        // Rendering a hidden widget lays it out, one pixel keeps the painting negligible: the tab is
        // ready when it is selected, and no later frame of the panel has to lay it out first.
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        view->render(&scratch, QPoint(), QRegion(0, 0, 1, 1));
    }
}

void PopoverTabSurface::renewStatefulLayers()
{
    for (Tab tab : { Tab::history, Tab::settings }) {
        auto found = m_tabs.find(tab);
        if (found == m_tabs.end())
            continue;
        if (QWidget* view = found->second) {
            view->hide();
            view->deleteLater();
        }
        // The entry is erased before ensureTab because ensureTab returns early while a live view
        // is stored; the old view is hidden at once, since deleteLater frees it only back in the
        // event loop.
        m_tabs.erase(found);
        ensureTab(tab);
    }
    // The prompt and the break are only dropped here; the sync below builds them again if AppState
    // still asks for them.
    for (QPointer<QWidget>* layer : { &m_reflection, &m_recovery }) {
        if (*layer) {
            (*layer)->hide();
            (*layer)->deleteLater();
            *layer = nullptr;
        }
    }
    if (DashboardView* view = dashboard()) {
        // Every scroll area inside the dashboard goes back to its top.
        for (QAbstractScrollArea* area : view->findChildren<QAbstractScrollArea*>())
            area->verticalScrollBar()->setValue(0);
    }
    sync();
}

void PopoverTabSurface::refreshHistory(int refreshToken)
{
    QWidget* history = tabView(Tab::history);
    // The factory's refreshHistory is tested before the call, so a factory without one is allowed,
    // as is a history tab not yet built.
    if (history && m_factory.refreshHistory)
        m_factory.refreshHistory(history, refreshToken);
}

void PopoverTabSurface::measureDashboard()
{
    if (DashboardView* view = dashboard())
        m_root.setMeasuredDashboardHeight(view->naturalHeight(MenuBarRootView::contentSize({}).width()));
}

void PopoverTabSurface::sync()
{
    const Tab selected = m_root.selectedTab();
    // Unselected tabs are hidden, not destroyed, so they keep their state between switches.
    for (const auto& [tab, view] : m_tabs) {
        if (!view)
            continue;
        view->setVisible(tab == selected);
    }

    const bool reflection = m_appState.showReflectionPrompt();
    const bool recovery = m_appState.activeRecovery().has_value();
    // The break and the after-break question fade in and out; under Reduce Motion they come and go at once.
    if ((reflection != bool(m_reflection) || recovery != bool(m_recovery)) && isVisible()
        && !Environment::reduceMotion(this))
        m_fadeCover->start(grab());
    if (reflection && !m_reflection) {
        // A child of the content area, so it dims the tabs but not the tab bar.
        m_reflection = new ReflectionOverlay(m_contentArea);
        m_reflection->setObjectName(QStringLiteral("reflectionOverlay"));
        auto* centre = new QVBoxLayout(m_reflection);
        centre->addWidget(
            m_factory.makeReflectionPrompt(m_appState, MenuBarRootView::reflectionCardWidth, m_reflection), 0,
            Qt::AlignCenter);
        m_reflection->show();
    } else if (!reflection && m_reflection) {
        // deleteLater frees it on a later event-loop turn; the pointer is cleared now so the
        // checks below see it gone.
        m_reflection->deleteLater();
        m_reflection = nullptr;
    }
    if (m_reflection)
        m_reflection->raise();
    // While the question waits, the tabs cannot be switched away from it.
    m_tabBar->setAttribute(Qt::WA_TransparentForMouseEvents, reflection);

    if (recovery && !m_recovery) {
        // Parented to the surface itself rather than the content area, so it can cover the tab bar
        // too; layoutLayers gives it the whole rect.
        m_recovery = m_factory.makeRecoverySession(m_appState, this);
        m_recovery->setObjectName(QStringLiteral("recoveryCover"));
        m_recovery->show();
    } else if (!recovery && m_recovery) {
        m_recovery->deleteLater();
        m_recovery = nullptr;
    }
    if (m_recovery)
        m_recovery->raise();
    // A running break covers the whole surface, backdrop included: what lies under it would be
    // painted over again on every frame of the break screen's ambient motion.
    m_tabBar->setVisible(!m_recovery);
    m_contentArea->setVisible(!m_recovery);
    // Raised last, so the fade cover stays above any layer created just now.
    if (m_fadeCover->isVisible())
        m_fadeCover->raise();

    updateTabButtons();
    updateBackdropLevel();
    updateAmbient();
    layoutLayers();
    // The backdrop changes only with the tab, the load level and what covers it: a running break's
    // every second and the load's updates at one level repaint nothing here, nor all the layers
    // over it.
    const PaintedState painted { m_root.selectedTab(), m_backdropLevel, bool(m_recovery), bool(m_reflection) };
    if (painted != m_painted) {
        m_painted = painted;
        update();
    }
}

void PopoverTabSurface::updateAmbient()
{
    const bool visible = m_appState.isPopoverPanelVisible();
    // Ambient animation runs only in the selected tab, and only while the panel is visible.
    for (const auto& [tab, view] : m_tabs) {
        if (view)
            Environment::setAmbientAnimationsEnabled(view, visible && tab == m_root.selectedTab());
    }
}

void PopoverTabSurface::updateTabButtons()
{
    const MenuBarRootView::LayoutState state = m_root.layoutState();
    for (const auto& [tab, parts] : m_buttons) {
        const bool selected = tab == state.selectedTab;
        const QColor& color = selected ? Palette::textPrimary() : Palette::textSecondary();
        // Only the selected tab's symbol is replaced with the effect.
        parts.symbol->setName(tab == Tab::dashboard ? MenuBarRootView::dashboardTabSymbol(state)
                                                    : (tab == Tab::history ? QStringLiteral("clock.arrow.circlepath")
                                                                           : QStringLiteral("slider.horizontal.3")),
            selected && !state.reduceMotion);
        parts.symbol->setColor(color);
        PopoverFonts::setColor(parts.title, color);
        parts.button->update();
    }
}

void PopoverTabSurface::updateBackdropLevel()
{
    const CognitiveLoadLevel level = m_appState.cognitiveLoad().level;
    // An unchanged level restarts nothing, so load updates within one level cost nothing here.
    if (level == m_backdropLevel)
        return;
    // The old level becomes the blend's starting colours.
    m_previousBackdropLevel = m_backdropLevel;
    m_backdropLevel = level;
    // Under Reduce Motion no blend is started, so paintBackdrop draws the new level alone at blend
    // 1.
    if (Environment::reduceMotion(this))
        return;
    // Created on the first animated level change and reused after. Each step only schedules a
    // repaint, and paintBackdrop reads the current value.
    if (!m_backdropBlend) {
        m_backdropBlend = new QVariantAnimation(this);
        m_backdropBlend->setStartValue(0.0);
        m_backdropBlend->setEndValue(1.0);
        m_backdropBlend->setDuration(int(backdropDurationMs));
        m_backdropBlend->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_backdropBlend, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // A level change during a running blend restarts from 0 with the blend's target as the new
    // start, so the gradient jumps from the partial mix to that target.
    m_backdropBlend->stop();
    m_backdropBlend->start();
}

void PopoverTabSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void PopoverTabSurface::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The popover stays built while it is closed; the kept backdrop is painted again at the next showing.
    m_keptBackdrop = QImage();
    // Clearing the key makes keptBackdrop paint the image again even when size, ratio and level
    // are unchanged.
    m_keptBackdropKey.reset();
}

void PopoverTabSurface::layoutLayers()
{
    const int width = this->width();
    // The tab bar takes a fixed strip at the top. The content area lies right below it, with a
    // height the root derives from its layout state.
    m_tabBar->setGeometry(0, 0, width, MenuBarRootView::tabBarHeight);
    const int areaHeight = MenuBarRootView::tabContentHeight(m_root.layoutState());
    m_contentArea->setGeometry(0, MenuBarRootView::tabBarHeight, width, areaHeight);
    for (const auto& [tab, view] : m_tabs) {
        // Only the selected view gets geometry; hidden ones keep their last size until they are
        // selected.
        if (view && tab == m_root.selectedTab())
            view->setGeometry(0, 0, width, areaHeight);
    }
    if (m_reflection)
        m_reflection->setGeometry(0, 0, width, areaHeight);
    // The break covers the whole surface, tab bar included.
    if (m_recovery)
        m_recovery->setGeometry(rect());
    m_fadeCover->setGeometry(rect());
}

void PopoverTabSurface::paintEvent(QPaintEvent* event)
{
    // The rounded corners are filled rather than clipped: a clip has hard edges, which show as steps
    // on them wherever a compositor blends them. The ring's pulse repaints a square in the middle a
    // dozen times a second, away from the corners: there plain rectangles fill the same pixels, and
    // in row bands the fills stay on the GUI thread.
    const double cornerRows = 2 * MenuBarRootView::cornerRadius;
    // A repaint counts as cornerless only if its bounding box lies inside the band from two corner
    // radii below the top to two above the bottom. Any region reaching into the top or bottom rows
    // is painted with the rounded outline.
    const bool corners
        = !QRectF(0, cornerRows, width(), height() - 2 * cornerRows).contains(event->region().boundingRect());
    // A running break covers all of it but the rounded corners' soft edges.
    if (m_recovery && !corners)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!corners) {
        // Without a kept image, the middle is painted afresh inside a plain rectangle.
        if (const QImage* kept = keptBackdrop(painter)) {
            // Opaque there: the kept pixels are copied, not blended.
            RowBands::paint(painter, event->region(), [&] {
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(QPointF(0, 0), *kept);
            });
            return;
        }
    }
    // With corners, the whole backdrop is filled inside the rounded outline, so the corners
    // antialias against transparency.
    RowBands::paint(painter, event->region(), [&] { paintBackdrop(painter, corners); });
}

const QImage* PopoverTabSurface::keptBackdrop(const QPainter& painter)
{
    // Kept for whole device pixels per point only, and not while the level's gradient blends.
    const QTransform& device = painter.deviceTransform();
    // Worked example: at a 2× device ratio the transform is a pure scale with m11 = m22 = 2, so
    // the image is kept at twice the widget size. At 1.5 the ratio is not whole, and every paint
    // draws afresh.
    const double ratio = device.m11();
    if (device.type() > QTransform::TxScale || ratio != device.m22() || ratio < 1 || ratio != std::round(ratio)
        || (m_backdropBlend && m_backdropBlend->state() == QAbstractAnimation::Running))
        return nullptr;
    // The key holds what the image depends on: size, ratio, whether the level gradient is drawn,
    // and the level. A running blend is already excluded above.
    const BackdropKey key { size(), ratio, m_root.selectedTab() == Tab::dashboard, m_backdropLevel };
    if (m_keptBackdropKey != key) {
        // Allocated in device pixels and tagged with the ratio, so drawing it at (0, 0) places it
        // pixel for pixel.
        m_keptBackdrop = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_keptBackdrop.setDevicePixelRatio(ratio);
        m_keptBackdrop.fill(Qt::transparent);
        QPainter image(&m_keptBackdrop);
        image.setRenderHint(QPainter::Antialiasing);
        // Painted without corners, so its edges are square; that is why it serves only repaints
        // away from the corners.
        paintBackdrop(image, false);
        m_keptBackdropKey = key;
    }
    return &m_keptBackdrop;
}

void PopoverTabSurface::paintBackdrop(QPainter& painter, bool corners)
{
    QPainterPath outline;
    if (corners)
        outline = continuousRoundedRect(QRectF(rect()), MenuBarRootView::cornerRadius);
    else
        outline.addRect(QRectF(rect()));
    const QPointF topLeft(0, 0);
    const QPointF bottomRight(width(), height());
    // Both gradients run along the diagonal from the top-left corner to the bottom-right one.
    QLinearGradient base(topLeft, bottomRight);
    base.setColorAt(0, backdropTop);
    base.setColorAt(1, backdropBottom);
    painter.fillPath(outline, base);

    if (m_root.selectedTab() == Tab::dashboard) {
        // With no blend running, the new level is drawn alone. During a blend, each stop mixes the
        // previous and the new level's colours by the animation's eased 0 to 1 value.
        const double blend = m_backdropBlend && m_backdropBlend->state() == QAbstractAnimation::Running
            ? m_backdropBlend->currentValue().toDouble()
            : 1.0;
        QLinearGradient level(topLeft, bottomRight);
        level.setColorAt(0, mix(backdropTopColor(m_previousBackdropLevel), backdropTopColor(m_backdropLevel), blend));
        level.setColorAt(
            1, mix(backdropBottomColor(m_previousBackdropLevel), backdropBottomColor(m_backdropLevel), blend));
        painter.fillPath(outline, level);
    }

    // The tab bar's bottom hairline.
    painter.fillRect(
        QRectF(0, MenuBarRootView::tabBarHeight - 0.5, width(), 0.5), withOpacity(Palette::hairline(), 0.4));
}
