#pragma once

#include "menubar/MenuBarRootView.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>

class QPainter;
class AppState;
class Clock;
class DashboardView;
class InteractiveButton;
class QLabel;
class PopoverFadeCover;
class PopoverTabSymbol;
class QVariantAnimation;

// The tab surface of the popover: the backdrop, the tab bar, the tab content area with every built
// tab (only the selected one shown), the after-break question over the content area and the running
// break over everything. The root view owns the state; the surface follows it in sync().
class PopoverTabSurface final : public QWidget {
    Q_OBJECT
public:
    using Tab = MenuBarRootView::Tab;

    PopoverTabSurface(
        MenuBarRootView& root, AppState& appState, const Clock& clock, const PopoverContentFactory& factory);

    void ensureTab(Tab tab);
    // For the next showing: the Moments and Settings tabs, the after-break question and the running
    // break built anew (each keeps state of its own), the Now tab scrolled back to the top.
    void renewStatefulLayers();
    void refreshHistory(int refreshToken);
    // Follows the root's selection and AppState's break, question and load level.
    void sync();
    void updateAmbient();

    DashboardView* dashboard() const;
    QWidget* tabView(Tab tab) const;
    QWidget* recoveryCover() const { return m_recovery; }
    QWidget* reflectionOverlay() const { return m_reflection; }
    QWidget* tabButton(Tab tab) const;
    QString shownDashboardSymbol() const;
    PopoverTabSymbol* tabSymbol(Tab tab) const;
    PopoverFadeCover* fadeCover() const { return m_fadeCover; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TabButtonParts {
        InteractiveButton* button { nullptr };
        PopoverTabSymbol* symbol { nullptr };
        QLabel* title { nullptr };
    };

    void buildTabBar();
    void updateTabButtons();
    // The base gradient, the load level's gradient on the Now tab and the tab bar's hairline; with
    // corners, inside the rounded outline.
    void paintBackdrop(QPainter& painter, bool corners);
    // The backdrop without corners, painted once for frames that repaint part of the middle; none
    // where the painter cannot place it pixel for pixel or while the level's gradient blends.
    const QImage* keptBackdrop(const QPainter& painter);
    void updateBackdropLevel();
    void layoutLayers();
    void measureDashboard();

    MenuBarRootView& m_root;
    AppState& m_appState;
    const Clock& m_clock;
    const PopoverContentFactory& m_factory;
    QWidget* m_tabBar { nullptr };
    QWidget* m_contentArea { nullptr };
    std::map<Tab, TabButtonParts> m_buttons;
    std::map<Tab, QPointer<QWidget>> m_tabs;
    QPointer<QWidget> m_reflection;
    QPointer<QWidget> m_recovery;
    CognitiveLoadLevel m_backdropLevel { CognitiveLoadLevel::fresh };
    CognitiveLoadLevel m_previousBackdropLevel { CognitiveLoadLevel::fresh };
    // What the backdrop was last asked to paint.
    struct PaintedState {
        Tab tab {};
        CognitiveLoadLevel level {};
        bool recovery { false };
        bool reflection { false };

        bool operator==(const PaintedState&) const = default;
    };
    std::optional<PaintedState> m_painted;
    QVariantAnimation* m_backdropBlend { nullptr };
    struct BackdropKey {
        QSize size;
        double devicePixelRatio { 1 };
        bool dashboard { false };
        CognitiveLoadLevel level {};

        bool operator==(const BackdropKey&) const = default;
    };
    std::optional<BackdropKey> m_keptBackdropKey;
    QImage m_keptBackdrop;
    PopoverFadeCover* m_fadeCover { nullptr };
};
