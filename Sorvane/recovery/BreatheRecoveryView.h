#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class LottieView;
class QLabel;

// Paces a breathe break: in for 4 s, hold for 4 s, out for 6 s, over and over while the view is on
// screen. The drawn ring grows while breathing in and shrinks while breathing out. Every appearance
// starts a new cycle; hiding the view stops the loop and its timer.
class BreatheRecoveryView final : public QWidget {
    Q_OBJECT
public:
    struct Step {
        const char* phase;
        double ringScale;
        double ringDuration;
        double wait; // seconds until the next step
    };
    static const Step steps[3];
    static constexpr double cycleSeconds = 14;
    static constexpr int ringSide = 100;

    explicit BreatheRecoveryView(QWidget* parent = nullptr);

    QString phase() const { return m_phase; }
    double ringScale() const { return m_ringScale; }
    double ringDuration() const { return m_ringDuration; }
    bool isBreathing() const { return m_breathing; }
    bool isTimerRunning() const { return m_timer.isActive(); }
    LottieView* illustration() const { return m_illustration; }

    // Moves to the step the animation time falls in; the timer calls it at every step boundary.
    void advance();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startBreathing();
    void stopBreathing();
    void apply(const Step& step);
    double now() const;

    QString m_phase;
    double m_ringScale { 1.0 };
    double m_ringDuration { 4.0 };
    bool m_breathing { false };
    double m_cycleStart { 0 };
    long long m_appliedStep { -1 }; // counted from the start of the loop
    QTimer m_timer;
    LottieView* m_illustration { nullptr };
    QLabel* m_phaseLabel { nullptr };
};
