#pragma once

#include "model/StretchRoutine.h"

#include "design/GlassSurface.h"

class InteractiveButton;
class PlayfulHoverIcon;
class QLabel;
class QVBoxLayout;

// The stretch break's card: the routine's name with a "Show another" button, and its three steps.
// The button only asks; the break's owner picks the next routine and hands it back.
class StretchRoutineCard final : public GlassCard {
    Q_OBJECT
public:
    explicit StretchRoutineCard(StretchRoutine routine, QWidget* parent = nullptr);

    StretchRoutine routine() const { return m_routine; }
    void setRoutine(StretchRoutine routine);

    QString title() const;
    QStringList stepTexts() const;
    InteractiveButton* showAnotherButton() const { return m_showAnother; }
    PlayfulHoverIcon* showAnotherIcon() const { return m_icon; }

signals:
    void showAnotherRequested();

private:
    void fillSteps();

    StretchRoutine m_routine;
    QLabel* m_title { nullptr };
    QVBoxLayout* m_steps { nullptr };
    InteractiveButton* m_showAnother { nullptr };
    PlayfulHoverIcon* m_icon { nullptr };
};
