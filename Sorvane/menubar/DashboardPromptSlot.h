#pragma once

#include "design/Animation.h"

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;

// The place of the waiting prompt's card on the dashboard, between the ring and the break tiles. A card
// enters by moving in from the top edge of the content while it fades in, and leaves the same way; the
// slot's height follows over the same 0.4 s, ease in and out, so that what lies below glides instead of
// jumping. The transition runs whatever the Reduce Motion setting. The card is a child of the content,
// not of the slot, so that on its way in it passes over what lies above the slot.
class DashboardPromptSlot final : public QWidget {
    Q_OBJECT
public:
    static constexpr double duration = 0.4;
    // The space under a resting card, part of the slot so that an empty slot takes no room at all.
    static constexpr int gap = 32;

    // The slot goes into content's layout; cards are content's children.
    explicit DashboardPromptSlot(QWidget* content);

    // The card of a new waiting prompt enters; a card still on its way out goes at once.
    void setCard(QWidget* card);
    // The card leaves and is deleted once it has gone.
    void removeCard();

    QWidget* card() const { return m_leaving ? nullptr : m_card.data(); }
    QWidget* leavingCard() const { return m_leaving ? m_card.data() : nullptr; }
    // 0 without a card, 1 with the card at rest; eased. The card's opacity while it moves.
    double shown() const;
    bool isAnimating() const;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void step();
    void placeCard();
    int cardHeight() const;

    QPointer<QWidget> m_card;
    QGraphicsOpacityEffect* m_opacity { nullptr };
    bool m_leaving { false };
    AnimatedValue m_shown { 0.0 };
    AnimationDriver* m_driver { nullptr };
};
