/*
 * Builds every setting into one column: a save-error banner first, then the six sections, and
 * wraps that column either in the popover tab's scroller or in a scroll area of its own. The
 * banner follows AppState's persistence error message. The installed/other split of monitored apps
 * is requested from AppState only while the view is visible, and only when the scan key of the
 * monitored-app list differs from the one last requested. Hiding forgets that key, so each new
 * show asks once more. The Work Apps section's add request opens a sheet overlay, and at most one
 * is open at a time.
 */
#include "settings/SettingsView.h"

#include "about/SheetOverlay.h"
#include "about/WrappingText.h"
#include "app/AppState.h"
#include "app/MonitoredAppList.h"
#include "design/Palette.h"
#include "design/PopoverScrollArea.h"
#include "design/PopoverTabScroll.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"
#include "settings/AddRunningAppView.h"
#include "settings/GeneralSection.h"
#include "settings/InterruptionsSection.h"
#include "settings/MonitoringSection.h"
#include "settings/PersonalitySection.h"
#include "settings/SensitivitySection.h"
#include "settings/SettingsStyle.h"
#include "settings/WorkAppsSection.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The amber wash behind the save-failure message.
class Banner final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Amber at 12% opacity with no pen, so the rounded fill has no outline and the banner text
        // stays readable on it.
        painter.setBrush(withOpacity(SettingsStyle::amber(), 0.12));
        painter.drawPath(Shape::roundedRect(12).path(QRectF(rect())));
    }
};

}

SettingsView::SettingsView(AppState& appState, SettingsServices services, bool embeddedInPopover, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_services(services)
    , m_embeddedInPopover(embeddedInPopover)
{
    // The column starts without a parent. The popover scroller or the window's scroll area below
    // takes it.
    m_column = new QWidget;
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(32);

    // First in the column, so the banner sits above every section. It stays hidden until
    // refreshBanner finds a message.
    m_banner = new Banner(m_column);
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(12, 12, 12, 12);
    bannerRow->setSpacing(8);
    // Top alignment keeps the icon level with the first line when the message wraps. Stretch 0
    // against the text's 1 leaves all spare width to the text.
    bannerRow->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 13, SettingsStyle::amber(),
                             SymbolWeight::regular, m_banner),
        0, Qt::AlignTop);
    // Starts empty; refreshBanner supplies the message.
    m_bannerText = SettingsStyle::wrapping(QString(), 12, Palette::textPrimary(), m_banner);
    bannerRow->addWidget(m_bannerText, 1);
    column->addWidget(m_banner);

    // The first three sections go straight into the column. The last three are built without a
    // parent and handed to titled SettingsSection cards.
    m_monitoring = new MonitoringSection(appState, services.permissions, m_column);
    column->addWidget(m_monitoring);
    m_sensitivity = new SensitivitySection(appState, m_column);
    column->addWidget(m_sensitivity);
    m_personality = new PersonalitySection(appState, m_column);
    column->addWidget(m_personality);
    m_interruptions = new InterruptionsSection(appState, services.sounds);
    column->addWidget(new SettingsSection(QStringLiteral("Interruptions"), m_interruptions, m_column));
    m_workApps = new WorkAppsSection(appState, services.icons);
    // The picker sheet is opened here rather than in the section, so it can cover the whole view.
    connect(m_workApps, &WorkAppsSection::addAppRequested, this, &SettingsView::presentAddAppSheet);
    column->addWidget(new SettingsSection(QStringLiteral("Work Apps"), m_workApps, m_column));
    m_general = new GeneralSection(appState);
    column->addWidget(new SettingsSection(QStringLiteral("General"), m_general, m_column));
    // Trailing stretch packs the sections at the top when the area is taller than the content.
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (embeddedInPopover) {
        layout->addWidget(new PopoverTabScroll(m_column, this));
    } else {
        auto* scroll = new PopoverScrollArea(this);
        // The own-window variant hides the vertical bar and enforces the same 360 × 480 floor as
        // the window that hosts it.
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->adopt(m_column);
        layout->addWidget(scroll);
        setMinimumSize(minimumWindowSize);
    }

    connect(&appState, &AppState::persistenceErrorMessageChanged, this, &SettingsView::refreshBanner);
    // Every list change triggers only a check. refreshPartitionIfNeeded decides whether a request
    // is really sent.
    connect(&appState, &AppState::monitoredAppsChanged, this, &SettingsView::refreshPartitionIfNeeded);
    // Brings the banner into line with any error already present at construction.
    refreshBanner();
}

SettingsView::~SettingsView() = default;

void SettingsView::refreshBanner()
{
    const std::optional<QString>& message = m_appState.persistenceErrorMessage();
    // With no message the text is cleared and the banner hidden, so no stale error remains in the
    // layout.
    m_bannerText->setText(message.value_or(QString()));
    m_banner->setVisible(message.has_value());
}

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // hideEvent cleared the key, so the first pass after each show always sends one request. That
    // also covers list changes made while hidden.
    refreshPartitionIfNeeded();
}

void SettingsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Shown again, the view asks once more; AppState answers an unchanged list from its cache.
    m_partitionKey.reset();
}

void SettingsView::refreshPartitionIfNeeded()
{
    // Hidden views never ask. Changes made meanwhile are picked up by showEvent.
    if (!isVisible())
        return;
    const QString key = MonitoredAppList::scanKey(m_appState.monitoredApps());
    // Example: shown with key K, the counter is 1. Another monitoredAppsChanged that still yields
    // K returns here. A new key K2 sends a request and the counter becomes 2.
    if (m_partitionKey == key)
        return;
    m_partitionKey = key;
    ++m_partitionRequests;
    m_appState.refreshMonitoredAppsPartition();
}

void SettingsView::presentAddAppSheet()
{
    // m_sheet is a QPointer, so it turns null once the overlay object is destroyed, and a later
    // request can present a new sheet.
    if (m_sheet)
        return;
    m_sheet = SheetOverlay::present(
        this, new AddRunningAppView(m_appState, m_services.runningApplications, m_services.icons));
}

void SettingsView::paintEvent(QPaintEvent*)
{
    // Inside the popover the host draws the background, so nothing is painted here.
    if (m_embeddedInPopover)
        return;
    QPainter painter(this);
    // Diagonal gradient from the top-left corner (windowTop) to the bottom-right corner
    // (windowBottom).
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, SettingsStyle::windowTop());
    gradient.setColorAt(1, SettingsStyle::windowBottom());
    painter.fillRect(rect(), gradient);
}
