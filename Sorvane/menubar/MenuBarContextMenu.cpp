#include "menubar/MenuBarContextMenu.h"

#include "app/AppState.h"
#include "app/MenuBarPresentation.h"
#include "design/SymbolCatalog.h"
#include "menubar/ContextMenuActions.h"
#include "menubar/PopoverSuppression.h"
#include "services/UpdateChecking.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace {

// A symbol in the menu's text colour, so that it reads on any theme, and in its disabled colour.
QIcon menuSymbolIcon(const QString& name, const QPalette& palette, int side)
{
    if (name.isEmpty() || !SymbolCatalog::contains(name))
        return {};
    constexpr double symbolPoints = 13;
    QIcon icon;
    for (QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled }) {
        const QColor color
            = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
        for (double ratio : { 1.0, 2.0 }) {
            QPixmap pixmap(QSize(side, side) * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            const double inset = (side - symbolPoints) / 2;
            SymbolCatalog::paint(painter, name, QRectF(inset, inset, symbolPoints, symbolPoints), color);
            painter.end();
            icon.addPixmap(pixmap, mode);
        }
    }
    return icon;
}

bool sameShape(const QList<ContextMenuItem>& a, const QList<ContextMenuItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].command != b[i].command || a[i].recoveryType != b[i].recoveryType
            || a[i].checked.has_value() != b[i].checked.has_value() || !sameShape(a[i].children, b[i].children))
            return false;
    }
    return true;
}

// Changes texts, checks and symbols of a menu built from `shown` to those of `items` (same shape), so that
// an open menu and its open submenu stay where they are while, say, the header counts down.
void updateInPlace(QMenu& menu, const QList<ContextMenuItem>& shown, const QList<ContextMenuItem>& items)
{
    const QList<QAction*> actions = menu.actions();
    const int iconSide = menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu);
    for (qsizetype i = 0; i < items.size() && i < actions.size(); ++i) {
        QAction* action = actions[i];
        const ContextMenuItem& item = items[i];
        if (item.kind == ContextMenuItem::Kind::separator)
            continue;
        if (item.title != shown[i].title)
            action->setText(MenuBarContextMenu::escapedTitle(item.title));
        if (item.checked)
            action->setChecked(*item.checked);
        if (item.symbolName != shown[i].symbolName) {
            action->setIcon(menuSymbolIcon(item.symbolName, menu.palette(), iconSide));
            action->setIconVisibleInMenu(!item.symbolName.isEmpty());
        }
        if (item.kind == ContextMenuItem::Kind::submenu && action->menu())
            updateInPlace(*action->menu(), shown[i].children, item.children);
    }
}

}

MenuBarContextMenu::MenuBarContextMenu(
    AppState& appState, PopoverSuppression& suppression, ContextMenuActions& actions, QObject* parent)
    : QObject(parent)
    , m_appState(&appState)
    , m_suppression(suppression)
    , m_actions(actions)
    , m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("sorvaneContextMenu"));
    connect(m_menu.get(), &QMenu::aboutToShow, this, &MenuBarContextMenu::aboutToShow);
    connect(m_menu.get(), &QMenu::aboutToHide, this, &MenuBarContextMenu::aboutToHide);
    m_menu->installEventFilter(this);

    // Everything the menu shows; a change while it is open rebuilds it once per turn of the event loop.
    for (auto signal : { &AppState::activePromptChanged, &AppState::activeRecoveryChanged,
             &AppState::isMonitoringPausedChanged, &AppState::cognitiveLoadChanged,
             &AppState::isLaunchAtLoginEnabledChanged, &AppState::isShowInDockEnabledChanged,
             &AppState::sessionStateChanged, &AppState::currentSessionDurationChanged })
        connect(&appState, signal, this, &MenuBarContextMenu::scheduleRefresh);
    connect(&appState.menuBarPresentation(), &MenuBarPresentation::tooltipChanged, this,
        &MenuBarContextMenu::scheduleRefresh);
    refresh();
}

MenuBarContextMenu::~MenuBarContextMenu()
{
    releaseSuppression();
}

ContextMenuState MenuBarContextMenu::captureState(AppState& appState)
{
    ContextMenuState state;
    const MenuBarTooltipState tooltip = appState.menuBarTooltipState();
    const auto& cache = appState.menuBarTooltipCache();
    if (cache && cache->state == tooltip) {
        state.header = cache->string;
    } else {
        state.header = tooltip.text();
        appState.setMenuBarTooltipCache({ tooltip, state.header });
    }
    if (const auto& recovery = appState.activeRecovery())
        state.runningBreak = recovery->type;
    if (const auto& prompt = appState.activePrompt())
        state.waitingPrompt = prompt->recoveryType;
    state.isMonitoringPaused = appState.isMonitoringPaused();
    state.recommendedRecovery = appState.cognitiveLoad().recommendedRecovery;
    state.isLaunchAtLoginEnabled = appState.isLaunchAtLoginEnabled();
    state.isShowInDockEnabled = appState.isShowInDockEnabled();
    state.canCheckForUpdates = appState.updaterService().canCheckForUpdates();
    return state;
}

QString MenuBarContextMenu::escapedTitle(const QString& title)
{
    QString escaped = title;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void MenuBarContextMenu::fill(QMenu& menu, const QList<ContextMenuItem>& items,
    const std::function<void(ContextMenuCommand, std::optional<RecoveryType>)>& perform)
{
    // Submenus are children of their menu, which clear() leaves in place.
    for (QMenu* submenu : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        submenu->deleteLater();
    menu.clear();
    const int iconSide = menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu);
    for (const ContextMenuItem& item : items) {
        switch (item.kind) {
        case ContextMenuItem::Kind::separator:
            menu.addSeparator();
            break;
        case ContextMenuItem::Kind::submenu: {
            QMenu* submenu = menu.addMenu(escapedTitle(item.title));
            fill(*submenu, item.children, perform);
            break;
        }
        case ContextMenuItem::Kind::label:
        case ContextMenuItem::Kind::command: {
            QAction* action = menu.addAction(escapedTitle(item.title));
            action->setIcon(menuSymbolIcon(item.symbolName, menu.palette(), iconSide));
            action->setIconVisibleInMenu(!item.symbolName.isEmpty());
            if (item.kind == ContextMenuItem::Kind::label || !item.command) {
                action->setEnabled(false);
                break;
            }
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(*item.checked);
            }
            const ContextMenuCommand command = *item.command;
            const std::optional<RecoveryType> type = item.recoveryType;
            QObject::connect(action, &QAction::triggered, &menu, [perform, command, type] { perform(command, type); });
            break;
        }
        }
    }
}

void MenuBarContextMenu::refresh()
{
    m_refreshQueued = false;
    if (!m_appState)
        return;
    const ContextMenuState state = captureState(*m_appState);
    if (m_shownState == state)
        return;
    m_shownState = state;
    QList<ContextMenuItem> items = ContextMenuModel::build(state);
    if (!m_shownItems.isEmpty() && sameShape(m_shownItems, items)) {
        updateInPlace(*m_menu, m_shownItems, items);
    } else {
        fill(*m_menu, items,
            [this](ContextMenuCommand command, std::optional<RecoveryType> type) { perform(command, type); });
    }
    m_shownItems = std::move(items);
}

void MenuBarContextMenu::scheduleRefresh()
{
    // A closed menu follows the state too: a tray host may read the exported menu without announcing
    // that it opens it.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, &MenuBarContextMenu::refresh, Qt::QueuedConnection);
}

void MenuBarContextMenu::aboutToShow()
{
    // Every opening shows the state of this moment, even when nothing announced a change.
    m_shownState.reset();
    refresh();
    if (!m_holdsSuppression) {
        m_holdsSuppression = true;
        m_suppression.begin();
    }
}

bool MenuBarContextMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped, so the menu appears where it is moved to. Only
    // a menu that opens downward with its top edge at the pointer moves; one turned upward at the bottom
    // of the screen, or one that would no longer fit, stays where Qt put it.
    if (watched == m_menu.get() && event->type() == QEvent::Show) {
        const QPoint pointer = QCursor::pos();
        const QRect frame = m_menu->geometry();
        const QScreen* screen = m_menu->screen();
        if (frame.top() == pointer.y() && frame.left() <= pointer.x() && pointer.x() <= frame.right()
            && (!screen || frame.bottom() + pointerOffset <= screen->availableGeometry().bottom()))
            m_menu->move(frame.topLeft() + QPoint(0, pointerOffset));
    }
    return QObject::eventFilter(watched, event);
}

void MenuBarContextMenu::aboutToHide()
{
    releaseSuppression();
}

void MenuBarContextMenu::statusItemClicked()
{
    if (m_holdsSuppression && !m_menu->isVisible())
        releaseSuppression();
}

void MenuBarContextMenu::releaseSuppression()
{
    if (!m_holdsSuppression)
        return;
    m_holdsSuppression = false;
    m_suppression.end();
}

void MenuBarContextMenu::perform(ContextMenuCommand command, std::optional<RecoveryType> recoveryType)
{
    // A chosen item closes the menu; its level is given back before the command runs, so that a command
    // which frees the popover at once (Settings) is not undone by a late close.
    releaseSuppression();
    m_actions.perform(command, recoveryType);
}
