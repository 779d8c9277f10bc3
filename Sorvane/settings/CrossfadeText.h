#pragma once

#include "design/Animation.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class WrappingText;

// Wrapping text whose changes cross-fade: the old text fades out while the new one fades in, easing
// out over 0.22 s. Under Reduce Motion, or while hidden, a change shows at once. The new text sets
// the height straight away; the fading old text is clipped to it.
class CrossfadeText final : public QWidget {
    Q_OBJECT
public:
    static constexpr double transitionDuration = 0.22;

    // Takes over the text widget, which keeps its font and colour.
    explicit CrossfadeText(WrappingText* text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    WrappingText* label() const { return m_label; }
    bool isTransitioning() const;
    double now() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class FadeIn;

    // 0 when a change begins, 1 once the new text is fully in place.
    double progress(double now) const { return m_progress.value(now); }
    QPixmap snapshot();

    WrappingText* m_label { nullptr };
    // The text as shown when the change began, fading out above nothing and below the new text.
    QPixmap m_outgoing;
    AnimatedValue m_progress { 1.0 };
    AnimationDriver* m_driver { nullptr };
};
