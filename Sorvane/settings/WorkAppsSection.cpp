/*
 * Builds the Work Apps card content: a caption, then one list holding headers and app rows above
 * the Add app button. refresh recomputes WorkAppGroups whenever the monitored apps or their
 * partition change. When the ids, names or header flags differ, rebuild replaces every header and
 * row. Otherwise only the switches are set to their live state. A switch flipped by the user asks
 * AppState to toggle only if the live value differs, and m_switches maps app ids to the switches
 * of the current rows.
 */
#include "settings/WorkAppsSection.h"

#include "about/WrappingText.h"
#include "app/AppState.h"
#include "design/CharacterHoverIconView.h"
#include "design/GenericHoverIcon.h"
#include "design/GlassToggle.h"
#include "design/MonitoredAppIconView.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"
#include "history/ElidedLabel.h"
#include "model/L10n.h"
#include "settings/SettingsStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Rows, headers and the button share one list; only rows and headers are rebuilt.
bool sameRows(const WorkAppGroups& a, const WorkAppGroups& b)
{
    // Keeps only id and name, so a change of enabled state alone never counts as a change of rows.
    auto shape = [](const QList<MonitoredApp>& apps) {
        QList<std::pair<QString, QString>> result;
        for (const MonitoredApp& app : apps)
            result.append({ app.id, app.name });
        return result;
    };
    // Order matters too: the same apps in a different order count as different rows and trigger a
    // rebuild.
    return shape(a.installed) == shape(b.installed) && shape(a.other) == shape(b.other)
        && a.showsInstalledHeader == b.showsInstalledHeader && a.showsOtherHeader == b.showsOtherHeader;
}

}

WorkAppsSection::WorkAppsSection(AppState& appState, MonitoredAppIconProvider* icons, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_icons(icons)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* caption = SettingsStyle::wrapping(
        L10n::literal("Focus is detected automatically. Turn off apps you don't want tracked."), 11,
        Palette::textTertiary(), this);
    column->addWidget(SettingsStyle::padded(caption, 0, 0, 0, 4));

    m_list = new QVBoxLayout;
    m_list->setSpacing(6);
    column->addLayout(m_list);

    m_addButton = new InteractiveButton(InteractiveHighlightShape::roundedRect(10), this);
    auto* label = new QHBoxLayout(m_addButton);
    label->setContentsMargins(0, 8, 0, 8);
    label->setSpacing(6);
    label->addStretch(1);
    auto* plus = new PlayfulHoverIcon(QStringLiteral("plus.circle.fill"), false, PlayfulHoverMotion::breathe(),
        PlayfulHoverIntensity::gentle, SymbolFont { 12, SymbolWeight::regular }, SettingsStyle::lime());
    label->addWidget(plus);
    label->addWidget(SettingsStyle::label(L10n::literal("Add app"), 12, QFont::Medium, SettingsStyle::lime()));
    label->addStretch(1);
    m_addButton->setBackgroundPainter([](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        const Shape shape = Shape::roundedRect(10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(SettingsStyle::lime(), 0.08));
        painter.drawPath(shape.path(rect));
        painter.setPen(QPen(withOpacity(SettingsStyle::lime(), 0.20), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape.path(rect, 0.25));
    });
    m_addButton->setAccessibleName(L10n::literal("Add app"));
    // The plus icon's breathing follows the button's hover state.
    connect(m_addButton->chrome(), &InteractiveButtonChrome::hoverChanged, plus, &PlayfulHoverIcon::setHovering);
    connect(m_addButton, &QAbstractButton::clicked, this, &WorkAppsSection::addAppRequested);
    // The button goes in first. Rows and headers are later inserted from index 0, so the button
    // stays last.
    m_list->addWidget(m_addButton);

    connect(&appState, &AppState::monitoredAppsChanged, this, &WorkAppsSection::refresh);
    connect(&appState, &AppState::monitoredAppsPartitionChanged, this, &WorkAppsSection::refresh);
    refresh();
}

void WorkAppsSection::refresh()
{
    WorkAppGroups groups = WorkAppGroups::make(m_appState.monitoredApps(), m_appState.monitoredAppsPartition());
    // The first refresh always builds, even when the list is empty, because the empty default
    // m_groups would otherwise compare equal.
    const bool rebuildNeeded = !m_built || !sameRows(groups, m_groups);
    // Stored before rebuild, because rebuild reads m_groups.
    m_groups = std::move(groups);
    if (rebuildNeeded) {
        rebuild();
        return;
    }
    // Same rows: only the switches follow. A switch turned by the user may be emitting right now, so
    // rows are never torn down for a change of state alone.
    for (const QList<MonitoredApp>* group : { &m_groups.installed, &m_groups.other }) {
        for (const MonitoredApp& app : *group) {
            if (GlassToggle* toggle = m_switches.value(app.id)) {
                // Blocking isOnChanged keeps this mirroring from reaching the toggle handler,
                // which would call AppState back.
                const QSignalBlocker mirroring(toggle);
                toggle->setIsOn(app.isEnabled);
            }
        }
    }
}

void WorkAppsSection::rebuild()
{
    m_built = true;
    // hide removes a widget from view at once. deleteLater waits until control returns to the
    // event loop, so a switch still emitting is not destroyed beneath its own signal. The QPointer
    // skips widgets that are already gone.
    for (const QPointer<QWidget>& widget : std::as_const(m_listWidgets)) {
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    }
    m_listWidgets.clear();
    m_headers.clear();
    // Cleared together with the widgets, so lookups never reach a switch from the old rows.
    m_switches.clear();

    int position = 0;
    auto add = [&](QWidget* widget) {
        // Example with both headers and 2 + 1 apps: Installed at 0, rows at 1 and 2, Other at 3,
        // its row at 4, and the button moves to 5.
        m_list->insertWidget(position++, widget);
        m_listWidgets.append(widget);
    };
    if (m_groups.showsInstalledHeader)
        add(makeHeader(QStringLiteral("Installed"), 0));
    for (const MonitoredApp& app : std::as_const(m_groups.installed))
        add(makeRow(app));
    if (m_groups.showsOtherHeader)
        add(makeHeader(QStringLiteral("Other"), 4));
    for (const MonitoredApp& app : std::as_const(m_groups.other))
        add(makeRow(app));
}

QLabel* WorkAppsSection::makeHeader(const QString& text, int extraSpaceAbove)
{
    QLabel* header = SettingsStyle::label(text, 10, QFont::DemiBold, Palette::textTertiary(), this);
    // A top margin of 2, plus 4 for Other, sets that header 6 px down from the installed rows.
    header->setContentsMargins(0, 2 + extraSpaceAbove, 0, 0);
    m_headers.append(header);
    return header;
}

QWidget* WorkAppsSection::makeRow(const MonitoredApp& app)
{
    auto* row = new QWidget(this);
    row->setMinimumHeight(28);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new MonitoredAppIconView(app.bundleIdentifier, 20, 5, m_icons, row));
    layout->addWidget(new ElidedLabel(app.name, SettingsStyle::font(13), Palette::textPrimary(), row), 1);
    auto* toggle = new GlassToggle(app.isEnabled, row);
    toggle->setOnTint(SettingsStyle::lime());
    toggle->setAccessibleName(app.name);
    // The id is copied because the handler may run after app, a reference into the groups, has
    // been replaced.
    const QString id = app.id;
    connect(toggle, &GlassToggle::isOnChanged, this, [this, id](bool requested) {
        // The list flips rather than sets, so it is asked only when the live value differs.
        for (const MonitoredApp& live : m_appState.monitoredApps()) {
            if (live.id == id) {
                // The list flips rather than sets. Example: the switch reports on while the live
                // entry is already on, so nothing is called, because a toggle would turn it off.
                if (live.isEnabled != requested)
                    m_appState.toggleMonitoredApp(id);
                // An id no longer in the list does nothing.
                return;
            }
        }
    });
    layout->addWidget(toggle);
    m_switches.insert(id, toggle);
    return row;
}

QStringList WorkAppsSection::headers() const
{
    QStringList result;
    for (const QPointer<QLabel>& header : m_headers) {
        // Skips headers already destroyed after a rebuild's deleteLater.
        if (header)
            result.append(header->text());
    }
    return result;
}

QStringList WorkAppsSection::rowNames() const
{
    QStringList result;
    // Names come from m_groups in display order (installed, then other), not from the widgets.
    for (const QList<MonitoredApp>* group : { &m_groups.installed, &m_groups.other }) {
        for (const MonitoredApp& app : *group)
            result.append(app.name);
    }
    return result;
}
