/*
 * Shows volume as a QSlider that counts whole steps of volumeStep. Its range is the step counts of
 * 0.1 and 1.0, which is 2 to 20, and volume() turns the count back into a volume. Value changes
 * made by the user emit volumeMoved. setVolume blocks signals, so values set by code stay silent.
 * A press jumps straight to the pressed position, and painting replaces the style with a track, a
 * fill and a knob.
 */
#include "settings/VolumeSlider.h"

#include "design/Palette.h"
#include "settings/SettingsStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

int stepsOf(double volume)
{
    // Rounds to the nearest step. Example: 0.33 / 0.05 = 6.6 becomes 7, and volume() then gives
    // 0.35.
    return int(std::lround(volume / VolumeSlider::volumeStep));
}

constexpr double knobDiameter = 16;
constexpr double trackHeight = 4;

}

VolumeSlider::VolumeSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(stepsOf(minimumVolume), stepsOf(maximumVolume));
    setSingleStep(1);
    setPageStep(2);
    setFixedHeight(int(knobDiameter) + 4);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QSlider::valueChanged, this, [this](int) {
        if (!signalsBlocked())
            emit volumeMoved(volume());
    });
}

double VolumeSlider::volume() const
{
    return value() * volumeStep;
}

void VolumeSlider::setVolume(double volume)
{
    const QSignalBlocker quiet(this);
    setValue(stepsOf(volume));
    // Asks for a repaint so the custom drawing shows the snapped value.
    update();
}

void VolumeSlider::mousePressEvent(QMouseEvent* event)
{
    // A press on the track jumps there, so the knob follows the pointer from the first move; the
    // event is taken here and never reaches the window, which would start a drag of its own.
    if (event->button() == Qt::LeftButton) {
        // The knob centre can travel only from half a knob in from the left to half a knob in from
        // the right. Example: width 216 gives usable 200. A press at x 108 gives (108 − 8) / 200 =
        // 0.5, so the value is 2 + round(0.5 × 18) = 11, which is volume 0.55.
        const double usable = width() - knobDiameter;
        const double position = std::clamp((event->position().x() - knobDiameter / 2) / usable, 0.0, 1.0);
        setValue(minimum() + int(std::lround(position * (maximum() - minimum()))));
    }
    QSlider::mousePressEvent(event);
    event->accept();
}

void VolumeSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double usable = width() - knobDiameter;
    // Guards against division by zero when the range is a single value, drawing the knob at the
    // start.
    const double fraction = maximum() > minimum() ? double(value() - minimum()) / (maximum() - minimum()) : 0;
    const double centreY = height() / 2.0;
    const QRectF track(knobDiameter / 2, centreY - trackHeight / 2, usable, trackHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::hairlineBright());
    painter.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);
    QRectF filled = track;
    // The filled part ends at the knob's centre, so the fill and the knob always meet.
    filled.setWidth(usable * fraction);
    painter.setBrush(SettingsStyle::lime());
    painter.drawRoundedRect(filled, trackHeight / 2, trackHeight / 2);
    const QPointF knob(knobDiameter / 2 + usable * fraction, centreY);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.25F));
    // A shadow disc half a pixel lower, then the white knob half a pixel smaller, leaves a thin
    // dark rim at the bottom.
    painter.drawEllipse(knob + QPointF(0, 0.5), knobDiameter / 2, knobDiameter / 2);
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob, knobDiameter / 2 - 0.5, knobDiameter / 2 - 0.5);
}
