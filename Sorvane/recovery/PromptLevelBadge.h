#pragma once

#include "recovery/PromptCanvas.h"

#include "model/RecoveryTriggerLevel.h"

#include <QWidget>

class PromptText;

// The level of a prompt: a glowing dot in the accent colour and the level's label in capitals.
// The hero's badge sits on a tinted capsule; the card's stands bare.
class PromptLevelBadge final : public QWidget, public PromptSpill {
    Q_OBJECT
public:
    struct Look {
        double dotSize { 5 };
        double glowOpacity { 0.9 };
        double glowRadius { 4 };
        double fontSize { 9 };
        double tracking { 1.2 };
        bool capsule { false }; // padded 12 across and 6 down, on an accent wash
    };

    PromptLevelBadge(RecoveryTriggerLevel level, const Look& look, QWidget* parent = nullptr);

    RecoveryTriggerLevel level() const { return m_level; }
    PromptText* labelText() const { return m_label; }
    // The dot in the badge's coordinates.
    QRectF dotRect() const;

    void paintSpill(QPainter& painter, const QRectF& rect) const override;
    double spillMargin() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RecoveryTriggerLevel m_level;
    Look m_look;
    QWidget* m_dot { nullptr };
    PromptText* m_label { nullptr };
};
