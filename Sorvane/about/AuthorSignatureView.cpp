/*
 * Draws a name as a handwritten signature that writes itself over time. The constructor gives an
 * animation driver a callback that keeps frames coming until both the writing and the underline
 * phases are over. start, called from showEvent, records the start time once, or marks the view
 * complete under Reduce Motion. Each paint turns the current time into the two progress values.
 * The writing progress trims a thick stroke that masks the rendered name, and the underline
 * progress trims the stroke drawn below it.
 */
#include "about/AuthorSignatureView.h"

#include "about/AboutStyle.h"
#include "design/HandwritingFont.h"
#include "about/SignatureStroke.h"
#include "design/Animation.h"
#include "design/Environment.h"
#include "design/Palette.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace {

// Maps elapsed seconds to eased progress. A zero or negative duration makes the phase a step: 0
// before it starts, 1 from the moment elapsed reaches zero.
double easedProgress(double elapsed, double duration)
{
    if (duration <= 0)
        return elapsed >= 0 ? 1.0 : 0.0;
    return Easing::easeOut.valueAt(elapsed / duration);
}

}

AuthorSignatureView::AuthorSignatureView(
    const QString& name, double fontSize, double writeDuration, double underlineDuration, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_fontSize(fontSize)
    , m_writeDuration(writeDuration)
    , m_underlineDuration(underlineDuration)
{
    HandwritingFont::registerIfNeeded();
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Returns whether another frame is needed: never before start, then until the later phase
    // ends. With the defaults, writing ends at 0.12 + 1.55 = 1.67 s and the underline at 1.55 ×
    // 0.55 + 0.12 + 0.55 = 1.5225 s, so frames stop 1.67 s after start.
    m_driver = new AnimationDriver(this, [this](double t) {
        if (!m_startTime)
            return false;
        const double end
            = std::max(writeDelay + m_writeDuration, m_writeDuration * 0.55 + writeDelay + m_underlineDuration);
        return t < *m_startTime + end;
    });
}

QFont AuthorSignatureView::nameFont() const
{
    return HandwritingFont::font(m_fontSize).value_or(AboutStyle::systemFont(m_fontSize));
}

QSize AuthorSignatureView::measureName(const QString& name, const QFont& font)
{
    // The width is the advance and the height is the font's line height, both rounded up so the
    // whole-pixel size covers the fractional measure.
    const QFontMetricsF metrics(font);
    return QSize(
        static_cast<int>(std::ceil(metrics.horizontalAdvance(name))), static_cast<int>(std::ceil(metrics.height())));
}

QSize AuthorSignatureView::nameSize() const
{
    HandwritingFont::registerIfNeeded();
    return measureName(m_name, nameFont());
}

QSize AuthorSignatureView::sizeHint() const
{
    const QSize name = nameSize();
    // The tilted frame is 4 wider and 10 taller than the name, with 8 above and 4 below it.
    return QSize(name.width() + 4, name.height() + 10 + 8 + 4);
}

double AuthorSignatureView::revealProgress(double now) const
{
    if (m_complete)
        return 1.0;
    if (!m_startTime)
        return 0.0;
    // Writing begins writeDelay seconds after start and is eased over m_writeDuration.
    return easedProgress(now - *m_startTime - writeDelay, m_writeDuration);
}

double AuthorSignatureView::underlineProgress(double now) const
{
    if (m_complete)
        return 1.0;
    if (!m_startTime)
        return 0.0;
    // The underline starts once 55% of the writing time has passed after the delay, so the two
    // phases overlap. With the defaults it starts 0.9725 s after start.
    return easedProgress(now - *m_startTime - (m_writeDuration * 0.55 + writeDelay), m_underlineDuration);
}

double AuthorSignatureView::now() const
{
    return Environment::timeSource(this).steadySeconds();
}

void AuthorSignatureView::start()
{
    HandwritingFont::registerIfNeeded();
    // didStart is also true once the view is complete, so a later show neither restarts nor
    // replays the writing.
    if (didStart())
        return;
    // No start time is kept here. m_complete pins both progress values at 1, and the driver
    // callback, which needs m_startTime, asks for no frames.
    if (Environment::reduceMotion(this)) {
        m_complete = true;
        update();
        return;
    }
    // The start time is set before kick, so the driver's callback already sees it and asks for
    // frames.
    m_startTime = now();
    m_driver->kick();
}

void AuthorSignatureView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    start();
}

void AuthorSignatureView::paintEvent(QPaintEvent*)
{
    const double t = now();
    const QFont font = nameFont();
    const QSize name = measureName(m_name, font);
    const double w = name.width();
    const double h = name.height();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    // The 8 px top offset and the w + 4 by h + 10 frame match sizeHint. Rotating about the frame's
    // centre tilts the signature in place, and the clip keeps the tilted corners within the
    // widget.
    painter.translate(0, 8);
    const QRectF frame(0, 0, w + 4, h + 10);
    painter.translate(frame.center());
    painter.rotate(rotationDegrees);
    painter.translate(-frame.center());

    // The name, kept only where the ink stroke has been drawn so far.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The layer reaches 14 px beyond the frame on each side and 10 px above and below, so text
    // edges and the stroke's round caps fit inside it.
    const QRectF layerRect = frame.adjusted(-14, -10, 14, 10);
    // Sized in device pixels, so the offscreen text is as sharp as direct painting.
    QImage layer((layerRect.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter ink(&layer);
        ink.setRenderHint(QPainter::Antialiasing);
        // Shifts the layer's origin so its coordinates match the frame coordinates used by the
        // outer painter.
        ink.translate(-layerRect.topLeft());
        const double ascent = QFontMetricsF(font).ascent();
        QPainterPath text;
        text.addText(QPointF(0, ascent), font, m_name);
        // A faint dark edge, as a 0.6 pt shadow gives on a dark card.
        ink.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.28f), 1.2));
        ink.setBrush(Qt::NoBrush);
        ink.drawPath(text);
        ink.setPen(Qt::NoPen);
        ink.setBrush(withOpacity(Palette::textPrimary(), 0.95));
        ink.drawPath(text);

        // Composition acts only where the source paints, so the stroke goes into a mask of the layer's
        // full size, transparent wherever the pen has not been yet.
        QImage mask(layer.size(), QImage::Format_ARGB32_Premultiplied);
        mask.setDevicePixelRatio(ratio);
        mask.fill(Qt::transparent);
        {
            QPainter pen(&mask);
            pen.setRenderHint(QPainter::Antialiasing);
            pen.translate(-layerRect.topLeft());
            // The scribble's rectangle is a little larger than the name, so the stroke reaches
            // past the first and last glyphs. The pen is at least 24 px wide or 95% of the name's
            // height: a 42 px tall name gets 39.9, a 20 px one gets 24.
            const QRectF inkRect(QPointF(-10, -6), QSizeF(w + 12, h + 8));
            QPen stroke(Qt::white, std::max(24.0, 0.95 * h), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            stroke.setMiterLimit(10);
            pen.strokePath(SignatureStroke::ink(inkRect).trimmed(revealProgress(t)), stroke);
        }
        // The mask is in layer pixels from the origin, hence the reset. DestinationIn keeps the
        // name only where the mask is opaque, so the name appears only where the stroke has
        // reached.
        ink.resetTransform();
        ink.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        ink.drawImage(QPointF(0, 0), mask);
    }
    painter.drawImage(layerRect.topLeft(), layer);

    QPen underline(withOpacity(Palette::textSecondary(), 0.75), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    underline.setMiterLimit(10);
    // Moves to 2 px above the bottom of the name's line. The underline still shares the tilt, in
    // an 8 px tall band as wide as the name.
    painter.translate(0, h - 2);
    painter.strokePath(SignatureStroke::underline(QRectF(0, 0, w, 8)).trimmed(underlineProgress(t)), underline);
}
