#pragma once

#include "design/Animation.h"

#include <QPixmap>
#include <QWidget>

// Fades a layer of the popover in or out (the running break, the after-break question): it lies over
// the surface with a picture of what was shown before the change and lets it go transparent over
// 0.4 s, so the live content below appears through it. Old and new pictures cross-fade, which is
// what a layer fading over a still backdrop looks like. It takes no input; the content below stays
// live from the first frame.
class PopoverFadeCover final : public QWidget {
    Q_OBJECT
public:
    static constexpr double duration = 0.4;

    explicit PopoverFadeCover(QWidget* parent);

    // Starts a fade from before, a picture of the parent taken just ahead of the change.
    void start(const QPixmap& before);
    bool isFading() const;
    // How much of the picture before still shows: 1 at the start, 0 once done.
    double coverOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void finishIfDone();

    QPixmap m_before;
    AnimatedValue m_opacity { 0.0 };
    AnimationDriver* m_driver { nullptr };
};
