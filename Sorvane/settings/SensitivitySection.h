#pragma once

#include "model/SensitivityPreset.h"

#include <QList>
#include <QWidget>

class AppState;
class CrossfadeText;
class OptionCard;
class QLabel;
class WrappingText;

// "Sensitivity": the three presets as cards, the "Personalized" badge and note while calibration
// shapes the rhythm, and the chosen preset's detail line.
class SensitivitySection final : public QWidget {
    Q_OBJECT
public:
    explicit SensitivitySection(AppState& appState, QWidget* parent = nullptr);

    OptionCard* card(SensitivityPreset preset) const;
    QLabel* personalizedBadge() const { return m_badge; }
    WrappingText* rhythmNote() const { return m_note; }
    CrossfadeText* detailLine() const { return m_detail; }

private:
    void refresh();

    AppState& m_appState;
    QList<OptionCard*> m_cards;
    QLabel* m_badge { nullptr };
    WrappingText* m_note { nullptr };
    CrossfadeText* m_detail { nullptr };
};
