#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class AmbientPulseLoop;
class LineSpacedText;
class ProgressRing;
class QLabel;

// The centre of a running break: a ring that fills as the break goes on, the time left with the
// caption "remaining", a glow in the break's colour behind the ring, and one line of encouragement.
// It keeps no time of its own: it shows the values it is given.
class CountdownView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int ringGroupSide = 200;
    static constexpr int ringSide = 148;
    static constexpr double lineWidth = 9;
    static constexpr double restingGlowOpacity = 0.08;
    static constexpr double peakGlowOpacity = 0.18;
    static constexpr double glowHalfCycle = 4.0;

    CountdownView(double remaining, double total, QString message, QColor tint, QWidget* parent = nullptr);

    // A new progress glides there, unless animated is false (a countdown that just appeared).
    void setValues(double remaining, double total, const QString& message, const QColor& tint, bool animated = true);

    // 1 - remaining / total, or 0 when total is not positive; not clamped.
    static double progress(double remaining, double total);
    double progress() const { return progress(m_remaining, m_total); }
    QString timeText() const;
    QString message() const { return m_message; }
    QColor tint() const { return m_tint; }
    bool isGlowPulsing() const;
    double glowOpacity() const;

    ProgressRing* ring() const { return m_ring; }
    QLabel* timeLabel() const { return m_time; }
    LineSpacedText* messageText() const { return m_messageText; }

private:
    class RingGroup;

    void placeRing();

    double m_remaining { 0 };
    double m_total { 0 };
    QString m_message;
    QColor m_tint;
    RingGroup* m_ringGroup { nullptr };
    ProgressRing* m_ring { nullptr };
    QLabel* m_time { nullptr };
    LineSpacedText* m_messageText { nullptr };
    AmbientPulseLoop* m_glowPulse { nullptr };
};
