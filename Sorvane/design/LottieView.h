#pragma once

#include "design/Animation.h"
#include "design/OverflowingWidget.h"

#include <QImage>
#include <QPainterPath>
#include <QTimer>
#include <optional>

class AmbientPulseModifier;

// A small decorative illustration drawn with plain shapes and symbols (it plays no animation file):
// a thin lime breathing ring that eases to the scale its caller sets, or two clouds that drift
// toward each other and apart while ambient motion is allowed. Hidden from accessibility.
//
// The breathing ring fills the square it is given at scale 1; scaled up, it reaches past it
// without taking layout room.
class LottieView final : public OverflowingWidget {
    Q_OBJECT
public:
    struct Style {
        enum class Kind { breathing, clouds };

        Kind kind { Kind::clouds };
        double scale { 1.0 }; // breathing: the ring's target scale, 1 = natural size
        double duration { 0.0 }; // breathing: seconds to ease to it

        static constexpr Style breathing(double scale, double duration) { return { Kind::breathing, scale, duration }; }
        static constexpr Style clouds() { return { Kind::clouds, 1.0, 0.0 }; }

        constexpr bool operator==(const Style&) const = default;
    };

    static constexpr double cloudDrift = 12.0;
    static constexpr double cloudHalfCycle = 5.0;
    static constexpr double cloudSpacing = 20.0;
    static constexpr double cloudPointSize = 22.0; // the title text style
    static constexpr double ringLineWidth = 2.0;

    explicit LottieView(Style style, QWidget* parent = nullptr);

    Style style() const { return m_style; }
    // A new breathing scale eases there over the new duration (at once under Reduce Motion).
    void setStyle(Style style);

    // True exactly while ambient motion is allowed here and Reduce Motion is off.
    bool isAnimating() const;
    // What is drawn now: the ring's scale, and how far each cloud has moved toward the other.
    double ringScale() const;
    double cloudOffset() const;

    QSize sizeHint() const override;
    QRectF drawingRect() const override;

protected:
    void paintDrawing(QPainter& painter) override;
    bool event(QEvent* event) override;

private:
    void animatingChanged(bool animating);
    bool reduceMotion() const;
    double now() const;
    static int rowBandsFor(Style style);
    // The ring's scale as of the frame being painted.
    double frameScale();
    void paintRing(QPainter& painter, const QPointF& center, double radius);
    const QPainterPath& ringOutline(const QPointF& center, double radius);

    struct RingKey {
        double devicePixelRatio { 1 };
        QPointF center;
        double radius { 0 };
        QColor color;

        bool operator==(const RingKey&) const = default;
    };

    Style m_style;
    AmbientPulseModifier* m_pulse { nullptr };
    AnimatedValue m_ringScale { 1.0 };
    double m_reachScale { 1.0 }; // the largest scale of the ring's current transition
    std::optional<RepeatingAnimation> m_cloudLoop;
    AnimationDriver* m_driver { nullptr };
    QTimer m_cloudTimer;
    // The breathing ring's outline as last drawn.
    QPainterPath m_outline;
    double m_outlineRadius { -1 };
    QPointF m_outlineCenter;
    double m_frameScale { 1.0 };
    std::optional<double> m_frameTime;
    // The breathing ring as last filled, and where its top left lies in this widget.
    std::optional<RingKey> m_ringKey;
    QImage m_ring;
    QPointF m_ringOrigin;
};
