#pragma once

#include "design/CharacterHoverIcon.h"
#include "design/OverflowingWidget.h"
#include "design/PlayfulHoverMotion.h"

#include <QColor>
#include <functional>
#include <optional>

class AnimationDriver;

// The character animation of a personality or sensitivity control: an endless rotation (scientist,
// stoic, gentle, balanced), the coach's bobbing arrow, or a heartbeat (friend, strict). It moves only
// while active; the rotations snap back to rest whenever the flag changes, the timeline icons simply
// stop advancing. Like every hover icon it keeps its square and draws its motion past it.
class CharacterHoverIconView final : public OverflowingWidget {
    Q_OBJECT
public:
    CharacterHoverIconView(CharacterHoverIconSpec spec, bool isActive, SymbolFont font, QColor foreground,
        std::optional<double> frameWidth, QWidget* parent = nullptr);

    void setActive(bool isActive);
    bool isActive() const { return m_isActive; }
    // Read as it paints, in place of the colour it was built with, so that a colour can ease.
    void setColorSource(std::function<QColor()> source);
    QColor foreground() const;
    const CharacterHoverIconSpec& spec() const { return m_spec; }

    // What is drawn now: the rotation in degrees (rotation icons), the scale (heartbeat icons) and
    // the arrow's vertical offset in points (the coach).
    double rotation() const;
    double scale() const;
    double arrowOffset() const;
    // The date the timeline icons were last drawn for (seconds since the reference date).
    double frameDate() const { return m_frameDate; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QRectF drawingRect() const override;

protected:
    void paintDrawing(QPainter& painter) override;
    void showEvent(QShowEvent* event) override;

private:
    void startRotation();
    double steadyNow() const;
    double dateNow() const;

    CharacterHoverIconSpec m_spec;
    bool m_isActive { false };
    SymbolFont m_font;
    QColor m_foreground;
    std::function<QColor()> m_colorSource;
    std::optional<double> m_frameWidth;
    std::optional<double> m_rotationStart;
    double m_frameDate { 0 };
    AnimationDriver* m_driver { nullptr };
};
