#pragma once

#include "design/Animation.h"

#include <QAbstractButton>
#include <QColor>

class AnimationDriver;
class PointingHandCursorCoordinator;

// The on/off switch: a 38 × 22 capsule track with a white knob that slides to the right when on.
// The track fills with the accent when on and shows faint glass when off, brightens under the
// pointer, and shows the pointing hand while enabled.
//
// The knob leads and the value follows: a click flips the knob at once (easing out over 0.22 s)
// and writes the new value one turn of the event loop later. A value set from outside moves the
// knob without animation.
class GlassToggle : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn WRITE setIsOn NOTIFY isOnChanged)
public:
    static constexpr int width = 38;
    static constexpr int height = 22;
    static constexpr double knobPadding = 3.0;
    static constexpr double switchDuration = 0.22;

    explicit GlassToggle(
        bool isOn = false, QWidget* parent = nullptr, PointingHandCursorCoordinator* coordinator = nullptr);

    // The bound value.
    bool isOn() const { return m_isOn; }
    void setIsOn(bool isOn);
    // The position shown.
    bool displayIsOn() const { return m_displayIsOn; }
    bool isHovering() const { return m_isHovering; }

    QColor onTint() const { return m_onTint; }
    void setOnTint(const QColor& tint);

    // "On" or "Off", following the knob.
    QString accessibilityValue() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Knob position (0 off ... 1 on) and hover blend shown at the given animation time.
    double knobProgress(double now) const { return m_knob.value(now); }
    double hoverProgress(double now) const { return m_hover.value(now); }

signals:
    void isOnChanged(bool isOn);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void tap();
    void setDisplayIsOn(bool on, bool animated);
    void setHovering(bool hovering);
    double now() const;

    bool m_isOn { false };
    QColor m_onTint;
    bool m_displayIsOn { false };
    bool m_isHovering { false };
    AnimatedValue m_knob;
    AnimatedValue m_hover;
    AnimationDriver* m_driver { nullptr };
};
