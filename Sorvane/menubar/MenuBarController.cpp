/*
 * Keeps the tray icon in step with the menu-bar presentation of AppState. setup() creates the icon
 * once and subscribes to the presentation's three change signals over queued connections, so the
 * values of one update reach the icon together. The symbol comes from the running break's type,
 * else from the load level. While popover suppression is in force, updates are only flagged as
 * held back; the suppression's released signal calls back here, and the held update is applied
 * then.
 */
#include "menubar/MenuBarController.h"

#include "app/AppState.h"
#include "app/MenuBarPresentation.h"
#include "design/SymbolCatalog.h"
#include "menubar/PopoverSuppression.h"
#include "menubar/StatusItemAnchor.h"
#include "menubar/StatusSymbolIconEngine.h"
#include "model/Logging.h"
#include "services/QtDelayScheduler.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QSystemTrayIcon>

// m_suppressionScheduler is declared before m_suppression, so the scheduler already exists when
// the suppression is handed a reference to it; swapping those members would pass a reference to an
// object not yet built.
MenuBarController::MenuBarController(QObject* parent)
    : QObject(parent)
    , m_suppressionScheduler(std::make_unique<QtDelayScheduler>())
    , m_suppression(std::make_unique<PopoverSuppression>(MonotonicClock::system(), *m_suppressionScheduler))
{
    // This is how an update held back during suppression gets applied once suppression ends.
    connect(m_suppression.get(), &PopoverSuppression::released, this, &MenuBarController::popoverSuppressionDidEnd);
}

MenuBarController::~MenuBarController() = default;

AppState* MenuBarController::appState() const
{
    return m_appState;
}

void MenuBarController::setup(AppState& appState, ModelContainer* modelContainer)
{
    m_appState = &appState;
    m_modelContainer = modelContainer;
    if (!m_statusItem)
        createStatusItem();
    bindPresentation(appState.menuBarPresentation());
    // The queued connections fire only on later changes, so the current state is applied here
    // directly.
    updateStatusItem(appState.menuBarPresentation());
    if (!m_statusItem->isVisible())
        m_statusItem->show();
}

void MenuBarController::createStatusItem()
{
    m_statusItem = std::make_unique<QSystemTrayIcon>();
    connect(m_statusItem.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain left click toggles the popover; the right click belongs to the context menu.
        if (reason != QSystemTrayIcon::Trigger)
            return;
        m_lastClickPosition = QCursor::pos();
        handleStatusItemClick();
    });
    // Without a tray host the icon waits: Qt embeds it as soon as a host appears.
    if (!QSystemTrayIcon::isSystemTrayAvailable() && !m_didLogMissingTray) {
        m_didLogMissingTray = true;
        qCInfo(lcSession) << "No system tray host is running; the tray icon appears once one starts.";
    }
}

void MenuBarController::bindPresentation(MenuBarPresentation& presentation)
{
    // Dropping the old connections keeps a second setup() from delivering every change twice, or
    // from following a presentation that was replaced.
    for (const auto& connection : std::as_const(m_presentationConnections))
        disconnect(connection);
    m_presentationConnections.clear();
    m_presentation = &presentation;
    // Changes reach the icon one turn later, so that the three values of one update arrive together.
    const auto apply = [this] {
        if (m_presentation)
            updateStatusItem(*m_presentation);
    };
    for (auto signal : { &MenuBarPresentation::levelChanged, &MenuBarPresentation::recoveryTypeChanged,
             &MenuBarPresentation::tooltipChanged })
        m_presentationConnections.append(connect(&presentation, signal, this, apply, Qt::QueuedConnection));
}

QString MenuBarController::statusSymbolName(CognitiveLoadLevel level, std::optional<RecoveryType> recoveryType)
{
    if (recoveryType) {
        // Breathe shows "wind" here, where every other place shows its lungs.
        return *recoveryType == RecoveryType::breathe ? QStringLiteral("wind") : symbolName(*recoveryType);
    }
    return symbolName(level);
}

void MenuBarController::updateStatusItem(const MenuBarPresentation& presentation)
{
    if (isPopoverSuppressed()) {
        // The flag is set even before an icon exists, so popoverSuppressionDidEnd() still knows an
        // update is owed.
        m_hasHeldBackUpdate = true;
        return;
    }
    m_hasHeldBackUpdate = false;
    if (!m_statusItem)
        return;
    const QString name = statusSymbolName(presentation.level(), presentation.recoveryType());
    // Building a new icon engine only when the name differs, e.g. when the level changes but not
    // on each tooltip change, keeps the tray from redrawing the same image; the QIcon takes
    // ownership of the engine.
    if (m_lastStatusSymbolName != name) {
        m_statusItem->setIcon(QIcon(new StatusSymbolIconEngine(name)));
        m_lastStatusSymbolName = name;
    }
    m_statusItem->setToolTip(presentation.tooltip());
}

QRect MenuBarController::statusItemAnchor() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A missing icon or screen gives an empty rect; m_lastClickPosition stays empty until the
    // first left click.
    return ::statusItemAnchor(m_statusItem ? m_statusItem->geometry() : QRect(), m_lastClickPosition,
        screen ? screen->availableGeometry() : QRect());
}

void MenuBarController::setContextMenu(QMenu* menu)
{
    if (m_statusItem)
        m_statusItem->setContextMenu(menu);
}

bool MenuBarController::isPopoverSuppressed() const
{
    return m_suppression->isInForce();
}

void MenuBarController::popoverSuppressionDidEnd()
{
    // Nothing is redone when no update arrived during suppression.
    if (m_hasHeldBackUpdate && m_presentation)
        updateStatusItem(*m_presentation);
}
