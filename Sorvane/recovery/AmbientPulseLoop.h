#pragma once

#include "design/Animation.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

class AmbientPulseModifier;
class QWidget;

// A view's endless ease-in-out swing between rest (0) and peak (1), each way taking halfCycle
// seconds. It swings only while the view's ambient pulse is on (ambient
// motion enabled above it, Reduce Motion off, the view shown) and rests at 0 otherwise, stopping at
// once. Frames come from the shared ambient frame clock and repaint only the dirty rectangle.
class AmbientPulseLoop final : public QObject {
    Q_OBJECT
public:
    AmbientPulseLoop(QWidget* view, double halfCycle, std::function<QRect()> dirtyRect);

    bool isPulsing() const { return m_loop.has_value(); }
    // The swing at the view's animation time as of the last frame: everything painted between two
    // frames sees the same value, so what is drawn from it can be kept until the next frame.
    double value() const { return m_value; }

private:
    void setPulsing(bool pulsing);
    void frame();
    double now() const;

    QPointer<QWidget> m_view;
    double m_halfCycle { 1 };
    std::function<QRect()> m_dirtyRect;
    AmbientPulseModifier* m_modifier { nullptr };
    std::optional<RepeatingAnimation> m_loop;
    double m_value { 0 };
    QMetaObject::Connection m_frames;
};
