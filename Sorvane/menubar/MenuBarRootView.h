#pragma once

#include "design/DomainEnums.h"
#include "menubar/PopoverContentFactory.h"

#include <QPointer>
#include <QSet>
#include <QSize>
#include <QWidget>
#include <array>
#include <optional>

class AppState;
class Clock;
class DashboardView;
class PopoverPanelSizeSync;
class PopoverSizeSink;
class PopoverTabBar;
class PopoverTabSurface;

// The popover's content: the first-run screen until onboarding is done, otherwise the tabs Now,
// Moments and Settings on a dark backdrop, with the running break covering everything and the
// after-break question covering the tab content. It builds its children at the first showing (or
// the prewarm) and keeps them while the popover is hidden, ambient motion off; the parts that keep
// state of their own are built anew after each hiding. It keeps a tab once built and tells the host
// how large it wants to be.
class MenuBarRootView final : public QWidget {
    Q_OBJECT
public:
    enum class Tab { dashboard, history, settings };
    static constexpr std::array<Tab, 3> allTabs { Tab::dashboard, Tab::history, Tab::settings };
    static constexpr int tabBarHeight = 66;
    static constexpr int maxTabContentHeight = 478;
    static constexpr int reflectionCardWidth = 296;
    static constexpr QSize onboardingSize { 380, 440 };
    static constexpr double cornerRadius = 14;

    // What the size, resize and symbol rules read.
    struct LayoutState {
        Tab selectedTab { Tab::dashboard };
        Tab tabBeforeSwitch { Tab::dashboard };
        bool showOnboarding { false };
        double measuredDashboardContentHeight { 0 };
        std::optional<RecoveryType> recoveryType; // set while a break runs
        bool promptWaits { false };
        bool showReflectionPrompt { false };
        bool reduceMotion { false };
        CognitiveLoadLevel level { CognitiveLoadLevel::fresh };
    };
    static int tabContentHeight(const LayoutState& state);
    static QSize contentSize(const LayoutState& state);
    static bool animateResize(const LayoutState& state);
    static bool allowsWindowBackgroundDrag(const LayoutState& state);
    static QString dashboardTabSymbol(const LayoutState& state);
    static QString title(Tab tab);
    static QString id(Tab tab);
    static std::optional<Tab> tabFromId(const QString& id);

    MenuBarRootView(AppState& appState, const Clock& clock, PopoverContentFactory factory, QWidget* parent = nullptr);
    ~MenuBarRootView() override;

    // Where the size wishes go (the popover's host).
    void setSizeSink(PopoverSizeSink* sink);
    PopoverPanelSizeSync* sizeSync() const { return m_sizeSync; }

    // The only way the selection changes.
    void selectTab(Tab tab);

    LayoutState layoutState() const;
    Tab selectedTab() const { return m_selectedTab; }
    Tab tabBeforeSwitch() const { return m_tabBeforeSwitch; }
    bool showOnboarding() const { return m_showOnboarding; }
    const QSet<Tab>& mountedTabs() const { return m_mountedTabs; }
    int historyRefreshToken() const { return m_historyRefreshToken; }
    double measuredDashboardContentHeight() const { return m_measuredDashboardContentHeight; }
    bool isContentBuilt() const;

    // The built children (null before the first mount).
    DashboardView* dashboard() const;
    QWidget* tabView(Tab tab) const;
    QWidget* onboardingView() const { return m_onboarding; }
    QWidget* recoveryCover() const;
    QWidget* reflectionOverlay() const;
    QWidget* thankYouSheet() const { return m_thankYou; }
    QWidget* tabButton(Tab tab) const;

public slots:
    // The menu's "Settings…": leaves the first-run screen and shows the Settings tab.
    void openSettings();
    // The prewarm pass ran: the other two tabs are built as well.
    void handlePanelPrewarmed();
    void handleInputMonitoringGranted();

signals:
    // Hover states should follow content that changed under the pointer.
    void hoverRefreshRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PopoverTabSurface;
    friend class PopoverTabBar;

    void mount();
    void unmount();
    void renewContent();
    static void discard(QPointer<QWidget>& child);
    void rebuildBranch();
    void mountTab(Tab tab);
    void handlePanelVisibleChanged();
    void handleApplicationActive();
    void completeOnboarding();
    void copyGlobalMonitoringState();
    void setMeasuredDashboardHeight(double height);
    void updateThankYouSheet();
    void updateAmbient();
    void layoutChildren();
    void reportSize();

    AppState& m_appState;
    const Clock& m_clock;
    PopoverContentFactory m_factory;
    PopoverPanelSizeSync* m_sizeSync { nullptr };

    Tab m_selectedTab { Tab::dashboard };
    bool m_showOnboarding { false };
    double m_measuredDashboardContentHeight { 0 };
    QSet<Tab> m_mountedTabs { Tab::dashboard };
    Tab m_tabBeforeSwitch { Tab::dashboard };
    int m_historyRefreshToken { 0 };
    // Whether the content has been on screen since it was built; only then is it renewed.
    bool m_contentShown { false };
    bool m_renewalPending { false };

    QPointer<PopoverTabSurface> m_surface;
    QPointer<QWidget> m_onboarding;
    QPointer<QWidget> m_thankYou;
};
