#pragma once

#include "settings/WorkAppGroups.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class AppState;
class GlassToggle;
class InteractiveButton;
class MonitoredAppIconProvider;
class QLabel;
class QVBoxLayout;

// The content of the "Work Apps" card: the monitored apps with a switch each, grouped into installed
// and other apps, and the "Add app" button.
class WorkAppsSection final : public QWidget {
    Q_OBJECT
public:
    // The icon provider may be null (the shared one is used).
    WorkAppsSection(AppState& appState, MonitoredAppIconProvider* icons, QWidget* parent = nullptr);

    const WorkAppGroups& groups() const { return m_groups; }
    // The rows' switches by app id, and the headers shown ("Installed", "Other"), in order.
    GlassToggle* appSwitch(const QString& id) const { return m_switches.value(id); }
    QStringList headers() const;
    QStringList rowNames() const;
    InteractiveButton* addButton() const { return m_addButton; }

signals:
    void addAppRequested();

private:
    void refresh();
    void rebuild();
    QWidget* makeRow(const MonitoredApp& app);
    QLabel* makeHeader(const QString& text, int extraSpaceAbove);

    AppState& m_appState;
    MonitoredAppIconProvider* m_icons { nullptr };
    WorkAppGroups m_groups;
    QVBoxLayout* m_list { nullptr };
    QList<QPointer<QWidget>> m_listWidgets;
    QList<QPointer<QLabel>> m_headers;
    QHash<QString, GlassToggle*> m_switches;
    InteractiveButton* m_addButton { nullptr };
    bool m_built { false };
};
