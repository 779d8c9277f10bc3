#pragma once

#include "design/Animation.h"
#include "design/InteractiveHighlightShape.h"
#include "design/PointingHandCursor.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>

class AnimationDriver;
class InteractiveButtonChrome;
class PointingHandCursorCoordinator;

// The look shared by nearly every tappable control: the label exactly as the caller built it, a
// faint white wash in the highlight shape while hovered (5 %) or pressed (9 %), a shrink to 98.5 %
// while pressed, both easing out over 0.22 s, and the pointing hand. Only the shape takes clicks and
// hover, transparent corners included.
class PlainInteractiveButtonStyle {
public:
    explicit PlainInteractiveButtonStyle(InteractiveHighlightShape highlightShape)
        : m_highlightShape(highlightShape)
    {
    }

    InteractiveHighlightShape highlightShape() const { return m_highlightShape; }

    // Dresses the button; the returned chrome is owned by it. The coordinator defaults to the
    // process-wide one.
    InteractiveButtonChrome* apply(QAbstractButton* button, PointingHandCursorCoordinator* coordinator = nullptr) const;

private:
    InteractiveHighlightShape m_highlightShape;
};

// The behaviour the style adds to one button.
class InteractiveButtonChrome final : public QObject {
    Q_OBJECT
public:
    static constexpr double hoverWash = 0.05;
    static constexpr double pressedWash = 0.09;
    static constexpr double pressedScale = 0.985;
    static constexpr double feedbackDuration = 0.22;

    InteractiveButtonChrome(
        QAbstractButton* button, InteractiveHighlightShape highlightShape, PointingHandCursorCoordinator* coordinator);
    ~InteractiveButtonChrome() override;

    InteractiveHighlightShape highlightShape() const { return m_highlightShape; }
    bool isHovering() const { return m_isHovering; }
    bool isPressed() const;
    HoverToken cursorToken() const { return m_cursorToken; }
    // Whether the point (button coordinates) lies in the highlight shape.
    bool containsPoint(const QPointF& point) const;

    // Presentation values at the given animation time.
    double overlayOpacity(double now) const { return m_overlay.value(now); }
    double washOpacity(double now) const { return m_wash.value(now); }
    double scale(double now) const { return m_scale.value(now); }
    double now() const;

signals:
    // Enabled and under the pointer; what a label's own hover styling follows.
    void hoverChanged(bool hovering);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovering(bool hovering);
    void updateTargets();
    PointingHandCursorCoordinator& coordinator() const;

    // The button as a widget: its QAbstractButton part is already gone while it hides during
    // destruction, and the filter still sees that event.
    QAbstractButton* button() const;

    QWidget* m_widget { nullptr };
    InteractiveHighlightShape m_highlightShape;
    PointingHandCursorCoordinator* m_coordinator { nullptr };
    bool m_isHovering { false };
    bool m_wasPressed { false };
    bool m_wasHighlighted { false };
    HoverToken m_cursorToken { 0 };
    AnimatedValue m_overlay { 0.0 };
    AnimatedValue m_wash { hoverWash };
    AnimatedValue m_scale { 1.0 };
    AnimationDriver* m_driver { nullptr };
};

// A button whose label is its child widgets (in any layout) and an optional background painter;
// it draws no bezel of its own. Children never take the mouse, so the whole shape is the target.
class InteractiveButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit InteractiveButton(InteractiveHighlightShape highlightShape, QWidget* parent = nullptr);

    InteractiveButtonChrome* chrome() const { return m_chrome; }
    // Painted under the children, in the button's rectangle (for glass or colour backgrounds).
    void setBackgroundPainter(std::function<void(QPainter&, const QRectF&)> painter);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void childEvent(QChildEvent* event) override;

private:
    InteractiveButtonChrome* m_chrome { nullptr };
    std::function<void(QPainter&, const QRectF&)> m_backgroundPainter;
};
