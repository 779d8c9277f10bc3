#pragma once

#include "design/Animation.h"

#include <QColor>
#include <QWidget>

// The countdown's circular progress: a faint track and an arc growing clockwise from twelve
// o'clock, its colour ramping from 40 % to full strength at the leading end. Progress changes glide
// over 0.9 s. The ring fills the widget's shorter side, strokes included.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    static constexpr double progressDuration = 0.9;

    ProgressRing(double progress, double lineWidth, QColor color, QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    // Clamped to 0...1 when drawn.
    void setProgress(double progress);
    void setColor(const QColor& color);
    void setLineWidth(double lineWidth);

    double displayedProgress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress { 0 };
    double m_lineWidth { 1 };
    QColor m_color;
    AnimatedValue m_shownProgress;
    AnimationDriver* m_driver { nullptr };
};
