#pragma once

#include "model/MessagePersonality.h"

#include <QList>
#include <QWidget>

class AppState;
class OptionCard;
class WrappingText;

// "Personality": the four message voices as cards in two rows and a sample line of the chosen one.
class PersonalitySection final : public QWidget {
    Q_OBJECT
public:
    explicit PersonalitySection(AppState& appState, QWidget* parent = nullptr);

    OptionCard* card(MessagePersonality personality) const;
    WrappingText* previewLine() const { return m_preview; }

    // A card's action: the choice is saved and the load evaluated again, even when it is the current one.
    void choose(MessagePersonality personality);

private:
    void refresh();

    AppState& m_appState;
    QList<OptionCard*> m_cards;
    WrappingText* m_preview { nullptr };
};
