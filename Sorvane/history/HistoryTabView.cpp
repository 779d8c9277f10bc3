/*
 * Builds the Moments tab: a content widget that stacks the weekly reflection above the timeline
 * inside PopoverTabScroll. Each new refresh token is forwarded to both views.
 */
#include "history/HistoryTabView.h"

#include "app/AppState.h"
#include "design/PopoverTabScroll.h"
#include "history/RecoveryTimelineView.h"
#include "history/WeeklyReflectionView.h"
#include "model/Clock.h"

#include <QPointer>
#include <QVBoxLayout>

HistoryTabView::HistoryTabView(ContextSource contextSource, const Clock& clock, QWidget* parent)
    : QWidget(parent)
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(16, 16, 16, 12);
    stack->setSpacing(32);
    // The weekly view gets a copy of the context source, and the timeline then takes the original
    // by move. Swapping these two lines would hand the weekly view an empty function.
    m_weekly = new WeeklyReflectionView(contextSource, clock, content);
    m_timeline = new RecoveryTimelineView(std::move(contextSource), clock, content);
    stack->addWidget(m_weekly);
    stack->addWidget(m_timeline);
    stack->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new PopoverTabScroll(content, this);
    layout->addWidget(m_scroll);
}

// A QPointer makes the source return null once AppState is destroyed, instead of leaving a
// dangling reference.
HistoryTabView::HistoryTabView(AppState& appState, QWidget* parent)
    : HistoryTabView(
        [state = QPointer<AppState>(&appState)]() -> ModelContext* { return state ? state->modelContext() : nullptr; },
        SystemClock::shared(), parent)
{
}

void HistoryTabView::setRefreshToken(int token)
{
    // A repeated token is ignored, so neither view queues a load for it.
    if (m_refreshToken == token)
        return;
    m_refreshToken = token;
    m_weekly->setRefreshToken(token);
    m_timeline->setRefreshToken(token);
}
