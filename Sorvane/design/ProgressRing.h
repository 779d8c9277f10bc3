#pragma once

#include "design/Animation.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

// The countdown's circular progress: a faint track and an arc growing clockwise from twelve
// o'clock, its colour ramping from 40 % to full strength at the leading end. Progress changes glide
// over 0.9 s. The ring fills the widget's shorter side, strokes included.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    static constexpr double progressDuration = 0.9;

    ProgressRing(double progress, double lineWidth, QColor color, QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    // Clamped to 0...1 when drawn.
    void setProgress(double progress);
    void setColor(const QColor& color);
    void setLineWidth(double lineWidth);

    double displayedProgress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct PictureKey {
        double devicePixelRatio { 1 };
        QSize size;
        double lineWidth { 0 };
        QColor color;

        bool operator==(const PictureKey&) const = default;
    };

    QRectF circle() const;
    // What a frame from previous to current progress repaints.
    QRect changedRect(double previous, double current);
    // The kept picture's part under area drawn again at the frame's progress.
    void redrawPicture(const QRect& area, double ratio);
    void paintTrack(QPainter& painter) const;
    // The arc up to progress p (0...1).
    void paintArc(QPainter& painter, double p) const;

    double m_progress { 0 };
    double m_lineWidth { 1 };
    QColor m_color;
    AnimatedValue m_shownProgress;
    // The progress drawn: the animated value at the glide's latest frame.
    double m_frameProgress { 0 };
    AnimationDriver* m_driver { nullptr };
    // The progress at which the whole ring was last repainted.
    double m_bodyProgress { 0 };
    std::optional<PictureKey> m_pictureKey;
    double m_pictureProgress { 0 };
    // What the frames since the picture was drawn repainted.
    QRect m_pictureDirty;
    QImage m_track;
    QImage m_picture;
};
