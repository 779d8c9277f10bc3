#pragma once

#include "design/Animation.h"

#include <QAbstractButton>
#include <QColor>
#include <optional>

class AnimationDriver;
class QGraphicsOpacityEffect;
class QVariantAnimation;

// The container every moment of the list shares: a compact part always shown, a detail part below
// a divider while expanded, a glass background that lights up under the pointer and an optional
// accent bar at the leading edge. It does not decide whether it is expanded: a tap asks the owner
// through toggleRequested(), and the owner answers with setExpanded().
class TimelineExpandableRow final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 14;
    static constexpr double dimmedOpacity = 0.75;
    static constexpr double hoverDuration = 0.22;
    static constexpr double toggleDuration = 0.18;

    // Takes ownership of content and detail.
    TimelineExpandableRow(
        std::optional<QColor> accent, bool dimmed, QWidget* content, QWidget* detail, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded, bool animated);
    bool isHovering() const { return m_isHovering; }
    bool isDimmed() const { return m_dimmed; }
    const std::optional<QColor>& accent() const { return m_accent; }
    // The accent bar's opacity as drawn now: 0.55, or 0.75 under the pointer.
    double accentOpacity() const;
    QWidget* detail() const { return m_detailArea; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void toggleRequested(bool isExpanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void nextCheckState() override;

private:
    void setHovering(bool hovering);
    double now() const;
    int detailHeight() const;

    std::optional<QColor> m_accent;
    bool m_dimmed { false };
    bool m_expanded { false };
    bool m_isHovering { false };
    AnimatedValue m_hover;
    AnimationDriver* m_driver { nullptr };
    QWidget* m_detailArea { nullptr };
    QVariantAnimation* m_reveal { nullptr };
};
