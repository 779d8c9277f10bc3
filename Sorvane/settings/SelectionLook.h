#pragma once

#include "design/Animation.h"

class QWidget;

// How far an option (a preset or personality card, an alert sound row) shows its selected look: 0
// plain, 1 selected. A change of selection eases out over 0.22 s while the widget repaints on every
// frame; under Reduce Motion, or while the widget is hidden, it changes at once. The parts of the look
// read value() as they paint, so every frame, and any picture taken between frames, shows the look as
// it stands.
class SelectionLook final {
public:
    static constexpr double duration = 0.22;

    explicit SelectionLook(QWidget* widget);

    bool isSelected() const { return m_selected; }
    // False when the option already had that selection.
    bool setSelected(bool selected);

    double value() const;
    bool isChanging() const;

private:
    double now() const;

    QWidget* m_widget;
    bool m_selected { false };
    AnimatedValue m_value { 0.0 };
    AnimationDriver* m_driver { nullptr };
};
