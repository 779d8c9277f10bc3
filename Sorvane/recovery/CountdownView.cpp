/*
 * A countdown of the remaining time inside a progress ring over a pulsing glow. RingGroup paints a
 * cached glow image and a cached track image underneath a ProgressRing child and a centred time
 * label. setValues updates the text, the tint and the progress. An AmbientPulseLoop drives the
 * glow's opacity between its resting and peak values, repainting only the ring group's area.
 */
#include "recovery/CountdownView.h"

#include "design/Formatters.h"
#include "design/Palette.h"
#include "design/ProgressRing.h"
#include "design/TabularFigures.h"
#include "model/L10n.h"
#include "recovery/AmbientPulseLoop.h"
#include "recovery/LineSpacedText.h"
#include "recovery/RecoveryTypography.h"

#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

// The glow and the track behind the ring; the ring and the time sit on top as children.
class CountdownView::RingGroup final : public QWidget {
public:
    explicit RingGroup(CountdownView* countdown)
        : QWidget(countdown)
        , m_countdown(countdown)
    {
        setFixedSize(ringGroupSide, ringGroupSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The device's ratio is preferred because the painter may target another device, such as a
        // grab, than the screen. The widget's ratio is the fallback.
        const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
        const double ratio = device ? device->devicePixelRatioF() : devicePixelRatioF();
        // The glow is kept at full strength and faded as it is placed: its pulse changes only its
        // opacity, several times a second.
        painter.setOpacity(m_countdown->glowOpacity());
        painter.drawImage(QPointF(0, 0), glow(ratio));
        painter.setOpacity(1.0);
        painter.drawImage(QPointF(0, 0), track(ratio));
    }

private:
    const QImage& glow(double ratio)
    {
        const QColor tint = m_countdown->tint();
        // The glow cache is rebuilt only when the pixel ratio or the tint changes.
        if (m_glow.devicePixelRatio() == ratio && m_glowTint == tint && !m_glow.isNull())
            return m_glow;
        // The image is sized in physical pixels: at a ratio of 2, each side is twice the widget's.
        m_glow = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_glow.setDevicePixelRatio(ratio);
        m_glow.fill(Qt::transparent);
        m_glowTint = tint;
        QPainter painter(&m_glow);
        const QPointF centre = QRectF(rect()).center();
        // The radius is half the side, so the fade reaches the widget's edge: solid out to half
        // the radius, then fading to transparent.
        QRadialGradient gradient(centre, ringGroupSide / 2.0);
        gradient.setColorAt(0, tint);
        gradient.setColorAt(0.5, tint); // start radius 50 of 100
        gradient.setColorAt(1, withOpacity(tint, 0));
        painter.fillRect(rect(), gradient);
        return m_glow;
    }

    // The ring draws its own faint track as well; this one lies exactly under it.
    const QImage& track(double ratio)
    {
        // The track depends only on the pixel ratio.
        if (m_track.devicePixelRatio() == ratio && !m_track.isNull())
            return m_track;
        m_track = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_track.setDevicePixelRatio(ratio);
        m_track.fill(Qt::transparent);
        QPainter painter(&m_track);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgbF(1, 1, 1, 0.07F), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        const double radius = (ringSide - lineWidth) / 2;
        painter.drawEllipse(QRectF(rect()).center(), radius, radius);
        return m_track;
    }

    QImage m_glow;
    QColor m_glowTint;
    QImage m_track;
    CountdownView* m_countdown;
};

CountdownView::CountdownView(double remaining, double total, QString message, QColor tint, QWidget* parent)
    : QWidget(parent)
    , m_remaining(remaining)
    , m_total(total)
    , m_message(std::move(message))
    , m_tint(std::move(tint))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    m_ringGroup = new RingGroup(this);
    placeRing();

    auto* time = new QWidget(m_ringGroup);
    auto* timeColumn = new QVBoxLayout(time);
    timeColumn->setContentsMargins(0, 0, 0, 0);
    timeColumn->setSpacing(2);
    // Digits of one width keep the centred time still as it counts down.
    m_time = new TabularFiguresLabel;
    m_time->setFont(recoveryFont(38, QFont::Light));
    setLabelColor(m_time, Palette::textPrimary());
    m_time->setText(timeText());
    m_time->setAlignment(Qt::AlignCenter);
    QFont captionFont = recoveryFont(10, QFont::Medium);
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    auto* caption = recoveryLabel(L10n::literal("remaining"), captionFont, Palette::textTertiary());
    caption->setAlignment(Qt::AlignCenter);
    timeColumn->addWidget(m_time);
    timeColumn->addWidget(caption);
    // The time column covers the whole ring group, so its centred labels sit in the middle of the
    // ring.
    time->setGeometry(m_ringGroup->rect());
    timeColumn->setAlignment(Qt::AlignCenter);

    m_messageText = new LineSpacedText(m_message, recoveryFont(13), Palette::textSecondary(), 3, Qt::AlignHCenter);
    auto* messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(32, 0, 32, 0);
    messageRow->addWidget(m_messageText);

    column->addWidget(m_ringGroup, 0, Qt::AlignHCenter);
    column->addLayout(messageRow);

    // The rectangle is in this view's coordinates, matching the update call the loop makes on this
    // view.
    m_glowPulse = new AmbientPulseLoop(this, glowHalfCycle, [this] { return m_ringGroup->geometry(); });
}

void CountdownView::placeRing()
{
    // Replacing the ring puts it straight at the current progress with no animation. On the first
    // call m_ring is still null.
    delete m_ring;
    m_ring = new ProgressRing(progress(), lineWidth, m_tint, m_ringGroup);
    // For example, a group side of G and a ring side of R give an offset of (G − R)/2 on both
    // axes.
    m_ring->setGeometry((ringGroupSide - ringSide) / 2, (ringGroupSide - ringSide) / 2, ringSide, ringSide);
    // Behind the time.
    m_ring->lower();
    m_ring->show();
}

void CountdownView::setValues(double remaining, double total, const QString& message, const QColor& tint, bool animated)
{
    m_remaining = remaining;
    m_total = total;
    m_time->setText(timeText());
    if (m_message != message) {
        m_message = message;
        m_messageText->setText(message);
    }
    if (m_tint != tint) {
        m_tint = tint;
        // Repainting the group makes the glow cache rebuild with the new tint.
        m_ring->setColor(tint);
        m_ringGroup->update();
    }
    // Animated changes glide the existing ring; otherwise a fresh ring jumps straight to the new
    // progress.
    if (animated)
        m_ring->setProgress(progress());
    else
        placeRing();
}

double CountdownView::progress(double remaining, double total)
{
    // For example, 90 s remaining of 300 gives 0.7. A total of 0 or less gives 0 instead of
    // dividing by zero.
    return total > 0 ? 1.0 - remaining / total : 0.0;
}

QString CountdownView::timeText() const
{
    return formatDuration(m_remaining);
}

bool CountdownView::isGlowPulsing() const
{
    return m_glowPulse->isPulsing();
}

double CountdownView::glowOpacity() const
{
    // This interpolates linearly: a pulse value of 0 gives the resting opacity, 1 gives the peak
    // and 0.5 gives the midpoint.
    return restingGlowOpacity + (peakGlowOpacity - restingGlowOpacity) * m_glowPulse->value();
}
