#pragma once

#include <QWidget>
#include <functional>

class AppState;
class Clock;
class ModelContext;
class PopoverTabScroll;
class RecoveryTimelineView;
class WeeklyReflectionView;

// The popover's "Moments" tab: the weekly reflection card above the list of recent moments, in the
// tab's scroll view. The host raises the refresh token each time the tab is selected, and both
// views read the store again.
class HistoryTabView final : public QWidget {
    Q_OBJECT
public:
    using ContextSource = std::function<ModelContext*()>;

    HistoryTabView(ContextSource contextSource, const Clock& clock, QWidget* parent = nullptr);
    // Reads the store through AppState's context, on the system clock.
    explicit HistoryTabView(AppState& appState, QWidget* parent = nullptr);

    int refreshToken() const { return m_refreshToken; }
    void setRefreshToken(int token);

    WeeklyReflectionView* weeklyReflection() const { return m_weekly; }
    RecoveryTimelineView* timeline() const { return m_timeline; }
    PopoverTabScroll* scroll() const { return m_scroll; }

private:
    int m_refreshToken { 0 };
    WeeklyReflectionView* m_weekly { nullptr };
    RecoveryTimelineView* m_timeline { nullptr };
    PopoverTabScroll* m_scroll { nullptr };
};
