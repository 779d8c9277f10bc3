#pragma once

#include "model/MessagePersonality.h"

#include <QList>
#include <QWidget>

class AppState;
class CrossfadeText;
class OptionCard;

// "Personality": the four message voices as cards in two rows and a sample line of the chosen one.
class PersonalitySection final : public QWidget {
    Q_OBJECT
public:
    explicit PersonalitySection(AppState& appState, QWidget* parent = nullptr);

    OptionCard* card(MessagePersonality personality) const;
    CrossfadeText* previewLine() const { return m_preview; }

    // A card's action: the choice is saved and the load evaluated again, even when it is the current one.
    void choose(MessagePersonality personality);

private:
    void refresh();

    AppState& m_appState;
    QList<OptionCard*> m_cards;
    CrossfadeText* m_preview { nullptr };
};
