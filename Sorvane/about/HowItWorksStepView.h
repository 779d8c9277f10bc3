#pragma once

#include "about/HowItWorksStep.h"
#include "design/Animation.h"

#include <QWidget>

class AnimationDriver;
class WrappingText;

// One column of the how-it-works strip: a 44 pt symbol disc over the step's title and detail. The
// lit step's disc turns to the accent and its symbol grows slightly, easing over 0.5 s.
class HowItWorksStepView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int discSize = 44;
    static constexpr double transitionDuration = 0.5;

    HowItWorksStepView(const HowItWorksStep& step, bool isActive, QWidget* parent = nullptr);

    const HowItWorksStep& step() const { return m_step; }
    bool isActive() const { return m_isActive; }
    void setActive(bool active);

    // 0 unlit ... 1 lit, as shown at the animation time.
    double litProgress(double now) const { return m_lit.value(now); }
    double now() const;

private:
    class Disc;

    HowItWorksStep m_step;
    bool m_isActive { false };
    AnimatedValue m_lit;
    Disc* m_disc { nullptr };
    AnimationDriver* m_driver { nullptr };
};

// The short line between two steps; lit when the progress has passed it. The caller gives it its
// frame (18 x 1 in the strip).
class HowItWorksConnector final : public QWidget {
    Q_OBJECT
public:
    explicit HowItWorksConnector(bool isActive, QWidget* parent = nullptr);

    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    QColor color(double now) const;
    double now() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isActive { false };
    AnimatedValue m_lit;
    AnimationDriver* m_driver { nullptr };
};

// The four steps in a row with connectors between them. Exactly the step at activeStep is lit, and
// every connector left of it; an index outside 0 to 3 lights no step (above 3, every connector).
class HowItWorksStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int connectorWidth = 18;
    static constexpr int connectorTopPadding = 22;

    explicit HowItWorksStrip(int activeStep = 0, QWidget* parent = nullptr);

    int activeStep() const { return m_activeStep; }
    void setActiveStep(int activeStep);

    const QList<HowItWorksStepView*>& steps() const { return m_steps; }
    const QList<HowItWorksConnector*>& connectors() const { return m_connectors; }

private:
    int m_activeStep { 0 };
    QList<HowItWorksStepView*> m_steps;
    QList<HowItWorksConnector*> m_connectors;
};
