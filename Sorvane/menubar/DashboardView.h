#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <array>
#include <optional>

#include "model/RecoveryType.h"

class AppState;
class AwarenessRing;
class Clock;
class DashboardPromptSlot;
class InteractiveButton;
class PopoverAdaptiveScroll;
class QLabel;
class QVBoxLayout;
struct PopoverContentFactory;

// The popover's Now tab: today's date, a card while monitoring is paused, the awareness ring with the
// headline and sub-line, the card of a waiting prompt, and a grid that starts any of the six breaks at
// once. It keeps no state of its own: it follows AppState and calls its actions.
class DashboardView final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<RecoveryType, 6> recoveryTypes { RecoveryType::run, RecoveryType::walk,
        RecoveryType::stretch, RecoveryType::hydration, RecoveryType::eyes, RecoveryType::breathe };
    static constexpr int maxHeight = 478;

    DashboardView(
        AppState& appState, const Clock& clock, const PopoverContentFactory& factory, QWidget* parent = nullptr);

    // The content's height at this width when nothing limits it.
    int naturalHeight(int width) const;

    // The waiting prompt's card accepts: the prompt's break starts and counts as accepted; any
    // prompt window stays as it is.
    void startRecoveryNow();
    // A tile: the type's break at its default length; nothing is counted.
    void startRecovery(RecoveryType type);

    // "Resumes 3:45 PM" or the open-ended wording; none while not paused.
    static std::optional<QString> pausedDetail(bool isPaused, const std::optional<QDateTime>& pausedUntil);

    QLabel* dateHeader() const { return m_date; }
    QWidget* pausedCard() const { return m_pausedCard; }
    QLabel* pausedDetailLabel() const { return m_pausedDetail; }
    InteractiveButton* resumeButton() const { return m_resume; }
    // The ring with the title and subtitle, read as one element.
    QWidget* awarenessGroup() const { return m_awarenessGroup; }
    AwarenessRing* ring() const { return m_ring; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    // The waiting prompt's card; none while no prompt waits, also while a settled prompt's card leaves.
    QWidget* promptCard() const;
    DashboardPromptSlot* promptSlot() const { return m_promptSlot; }
    InteractiveButton* tile(RecoveryType type) const;
    PopoverAdaptiveScroll* scroll() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildStatusSection();
    QWidget* buildPausedCard();
    QWidget* buildStartSection();
    InteractiveButton* buildTile(RecoveryType type);
    void refreshDate();
    void refreshPaused();
    void refreshLoad();
    void refreshTexts();
    void refreshPrompt();

    AppState& m_appState;
    const Clock& m_clock;
    const PopoverContentFactory& m_factory;
    QWidget* m_content { nullptr };
    QVBoxLayout* m_column { nullptr };
    PopoverAdaptiveScroll* m_scroll { nullptr };
    QLabel* m_date { nullptr };
    // The date waits for the panel's first showing when the view is built for the prewarm.
    bool m_dateWaitsForShowing { false };
    QWidget* m_pausedCard { nullptr };
    QLabel* m_pausedDetail { nullptr };
    InteractiveButton* m_resume { nullptr };
    QWidget* m_awarenessGroup { nullptr };
    AwarenessRing* m_ring { nullptr };
    QLabel* m_title { nullptr };
    QLabel* m_subtitle { nullptr };
    DashboardPromptSlot* m_promptSlot { nullptr };
    std::optional<QUuid> m_promptID;
    std::array<InteractiveButton*, 6> m_tiles {};
};
