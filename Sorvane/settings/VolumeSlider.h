#pragma once

#include <QSlider>

// The alert volume, 0.1 to 1.0 in steps of 0.05, drawn as a thin track filled with the accent and a
// white knob. Dragging it never moves the window or panel it sits in.
class VolumeSlider final : public QSlider {
    Q_OBJECT
public:
    static constexpr double minimumVolume = 0.1;
    static constexpr double maximumVolume = 1.0;
    static constexpr double volumeStep = 0.05;

    explicit VolumeSlider(QWidget* parent = nullptr);

    double volume() const;
    // Snaps to the nearest step; emits nothing.
    void setVolume(double volume);

signals:
    // The user moved the knob.
    void volumeMoved(double volume);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
