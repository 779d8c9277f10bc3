#pragma once

#include "model/ReflectionOutcome.h"

#include <QColor>
#include <QWidget>
#include <array>

class AppState;
class InteractiveButton;

// The card that asks "How do you feel?" after a break that counted, with one tile per answer
// (better, same, worse). A click stores the answer through AppState, which also takes the card
// away; without a completed break to answer for, nothing happens. The card is exactly cardWidth
// wide and as high as its content; its shadow falls outside that frame without taking room.
class ReflectionPromptView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double popoverCardWidth = 296;

    ReflectionPromptView(AppState& appState, double cardWidth, QWidget* parent = nullptr);

    double cardWidth() const { return m_cardWidth; }
    InteractiveButton* tile(ReflectionOutcome outcome) const;

    // As high as the content needs at the card's width.
    QSize sizeHint() const override;

    static QColor color(ReflectionOutcome outcome);
    static QString symbolName(ReflectionOutcome outcome);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Tile;

    AppState& m_appState;
    double m_cardWidth { 0 };
    std::array<InteractiveButton*, 3> m_tiles {};
};
