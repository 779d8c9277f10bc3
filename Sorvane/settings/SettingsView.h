#pragma once

#include "about/SheetOverlay.h"
#include "settings/SettingsServices.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AppState;
class GeneralSection;
class InterruptionsSection;
class MonitoringSection;
class PersonalitySection;
class SensitivitySection;
class WorkAppsSection;
class WrappingText;

// Every user setting in one scrolling column: the save-failure banner, Monitoring, Sensitivity,
// Personality, Interruptions, Work Apps and General. In the popover it sits in the tab's scroll view
// and draws no background; in its own window it lays the dark gradient behind the column and never
// gets smaller than 360 × 480. While shown, it has the monitored apps split into installed and other
// whenever the set of their identifiers changes.
class SettingsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize minimumWindowSize { 360, 480 };

    SettingsView(AppState& appState, SettingsServices services, bool embeddedInPopover, QWidget* parent = nullptr);
    ~SettingsView() override;

    bool embeddedInPopover() const { return m_embeddedInPopover; }

    // Opens the running-app picker over the view; a second request while it shows does nothing.
    void presentAddAppSheet();
    SheetOverlay* addAppSheet() const { return m_sheet; }

    // How often the view has asked for the partition (the set of identifiers changed while shown).
    int partitionRequestCount() const { return m_partitionRequests; }

    QWidget* column() const { return m_column; }
    QWidget* persistenceBanner() const { return m_banner; }
    WrappingText* persistenceBannerText() const { return m_bannerText; }
    MonitoringSection* monitoringSection() const { return m_monitoring; }
    SensitivitySection* sensitivitySection() const { return m_sensitivity; }
    PersonalitySection* personalitySection() const { return m_personality; }
    InterruptionsSection* interruptionsSection() const { return m_interruptions; }
    WorkAppsSection* workAppsSection() const { return m_workApps; }
    GeneralSection* generalSection() const { return m_general; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshBanner();
    void refreshPartitionIfNeeded();

    AppState& m_appState;
    SettingsServices m_services;
    bool m_embeddedInPopover { false };
    // The identifiers the partition was last asked for while shown; empty while hidden.
    std::optional<QString> m_partitionKey;
    int m_partitionRequests { 0 };

    QWidget* m_column { nullptr };
    QWidget* m_banner { nullptr };
    WrappingText* m_bannerText { nullptr };
    MonitoringSection* m_monitoring { nullptr };
    SensitivitySection* m_sensitivity { nullptr };
    PersonalitySection* m_personality { nullptr };
    InterruptionsSection* m_interruptions { nullptr };
    WorkAppsSection* m_workApps { nullptr };
    GeneralSection* m_general { nullptr };
    QPointer<SheetOverlay> m_sheet;
};
