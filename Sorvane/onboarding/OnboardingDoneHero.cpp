/*
 * Plays the finishing animation as a chain of scheduled steps. startSequence resets every
 * AnimatedValue, starts phase 1 and schedules runPhase2; runPhase2 schedules runPhase3, and
 * runPhase3 schedules runPhase4. m_sequenceToken holds whichever step is pending, so
 * cancelSequence can drop it. paintEvent reads every value at the driver's current time and draws
 * the glow, the cross-faded mark, the ring arc, the check and the dot. The brand mark child stays
 * hidden until m_markBlend reaches 1, so the cross-fade itself is painted by hand.
 */
#include "onboarding/OnboardingDoneHero.h"

#include "design/Blur.h"
#include "design/Environment.h"
#include "design/HeroMarkGraphic.h"
#include "design/Palette.h"
#include "design/SymbolCatalog.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

OnboardingDoneHero::OnboardingDoneHero(DelayScheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(scheduler)
{
    setFixedSize(side, side);
    m_mark = new HeroMarkGraphic(frameSize, false, HeroMarkStyle::flat, this);
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QSize markSize = m_mark->sizeHint();
    // Centres the child mark in the 160 x 160 square; a 120 x 120 hint, for example, would place
    // it at (20, 20).
    m_mark->setGeometry(QRect(QPoint((side - markSize.width()) / 2, (side - markSize.height()) / 2), markSize));
    // syncMark shows it only once the blend has fully arrived.
    m_mark->hide();
    // The driver is handed isAnimating as its test of whether any value is still moving at time t.
    m_driver = new AnimationDriver(this, [this](double t) { return isAnimating(t); });
    setAccessibleName(QStringLiteral("Sorvane"));
}

OnboardingDoneHero::~OnboardingDoneHero()
{
    // The scheduled lambdas capture this, so the pending step must be dropped before the widget
    // goes away.
    cancelSequence();
}

double OnboardingDoneHero::now() const
{
    return m_driver->now();
}

bool OnboardingDoneHero::isAnimating(double t) const
{
    // Unlike targets(), this list includes m_markBlend, so the cross-fade also counts as motion.
    for (const AnimatedValue* value : { &m_glowOpacity, &m_glowScale, &m_ringOpacity, &m_checkOpacity, &m_checkScale,
             &m_trimStart, &m_trimEnd, &m_ringRotation, &m_dotOpacity, &m_markBlend }) {
        if (value->isAnimating(t))
            return true;
    }
    return false;
}

OnboardingDoneHero::Targets OnboardingDoneHero::targets() const
{
    return { m_glowOpacity.target(), m_glowScale.target(), m_ringOpacity.target(), m_checkOpacity.target(),
        m_checkScale.target(), m_trimStart.target(), m_trimEnd.target(), m_ringRotation.target(),
        m_dotOpacity.target() };
}

void OnboardingDoneHero::resetState()
{
    // Sets every value without animation back to its starting value, matching the member
    // initialisers.
    m_glowOpacity.set(0);
    m_glowScale.set(0.88);
    m_ringOpacity.set(0);
    m_checkOpacity.set(0);
    m_checkScale.set(0.88);
    m_trimStart.set(0);
    m_trimEnd.set(1);
    m_ringRotation.set(-90);
    m_dotOpacity.set(0);
    m_phase = 0;
    // Hides the final mark at once, which also hides the child mark through syncMark.
    setShowFinalMark(false, Animation::none());
    m_isPulsing = false;
    m_mark->setPulsing(false);
    update();
}

void OnboardingDoneHero::startSequence()
{
    // Cancelling first keeps a callback from an earlier run from firing in the middle of a replay.
    cancelSequence();
    resetState();
    // Under Reduce Motion, the ring, check and dot stay at opacity 0 and are never painted. The
    // phase jumps to 4 and no step is scheduled, so isSequenceRunning() is false.
    if (Environment::reduceMotion(this)) {
        m_glowOpacity.set(1);
        m_glowScale.set(1);
        setShowFinalMark(true, Animation::none());
        m_isPulsing = true;
        m_mark->setPulsing(true);
        m_phase = 4;
        update();
        return;
    }
    const double t = now();
    const Animation phase1 = Animation::easeOut(0.5);
    // Trim and rotation are left at 0, 1 and -90, so phase 1 draws a full circle that starts at
    // twelve o'clock.
    for (AnimatedValue* value : { &m_glowOpacity, &m_glowScale, &m_ringOpacity, &m_checkOpacity, &m_checkScale })
        value->animateTo(1, t, phase1);
    m_phase = 1;
    m_driver->kick();
    // Phase 2 starts 0.85 s from now. Phase 3 comes 0.38 s after that (1.23 s) and phase 4 another
    // 0.62 s later (1.85 s).
    m_sequenceToken = m_scheduler.schedule(phase2Delay, [this] { runPhase2(); });
}

void OnboardingDoneHero::cancelSequence()
{
    if (m_sequenceToken)
        m_scheduler.cancel(*m_sequenceToken);
    m_sequenceToken.reset();
}

void OnboardingDoneHero::runPhase2()
{
    const double t = now();
    const Animation animation = Animation::easeInOut(0.95);
    m_checkOpacity.animateTo(0, t, animation);
    m_checkScale.animateTo(0.82, t, animation);
    // The trim goes from 0.11 to 0.945, which leaves a gap of 0.165 turn (about 59°). With
    // rotation -54, the arc runs from -14.4° to 286.2°, clockwise from three o'clock, so the gap
    // sits at the upper right.
    m_trimStart.animateTo(0.11, t, animation);
    m_trimEnd.animateTo(0.945, t, animation);
    m_ringRotation.animateTo(-54, t, animation);
    m_phase = 2;
    m_driver->kick();
    m_sequenceToken = m_scheduler.schedule(phase3Delay, [this] { runPhase3(); });
}

void OnboardingDoneHero::runPhase3()
{
    m_dotOpacity.animateTo(1, now(), Animation::easeOut(0.4));
    m_phase = 3;
    m_driver->kick();
    m_sequenceToken = m_scheduler.schedule(phase4Delay, [this] { runPhase4(); });
}

void OnboardingDoneHero::runPhase4()
{
    // This is the last step, so nothing is pending any more and isSequenceRunning() turns false.
    m_sequenceToken.reset();
    m_phase = 4;
    setShowFinalMark(true, Animation::easeInOut(0.28));
    m_isPulsing = true;
    m_mark->setPulsing(true);
}

void OnboardingDoneHero::setShowFinalMark(bool show, Animation animation)
{
    m_showFinalMark = show;
    // A zero duration or the global instant setting jumps the blend straight to its end instead of
    // animating it.
    if (animation.duration <= 0 || AnimationSettings::instant())
        m_markBlend.set(show ? 1 : 0);
    else
        m_markBlend.animateTo(show ? 1 : 0, now(), animation);
    // Syncing right away means an instant show reveals the child mark without waiting for a paint.
    syncMark(now());
    m_driver->kick();
}

void OnboardingDoneHero::syncMark(double t)
{
    // The child is visible only while the mark is wanted and the blend has reached 1; hiding the
    // mark, or a blend still under 1, hides it again.
    const bool arrived = m_showFinalMark && m_markBlend.value(t) >= 1;
    if (m_mark->isVisibleTo(this) != arrived)
        m_mark->setVisible(arrived);
}

void OnboardingDoneHero::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show and hide events come from the window system, such as minimising. Only
    // Qt-level showing and hiding restarts or stops the sequence.
    if (!event->spontaneous())
        startSequence();
}

void OnboardingDoneHero::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        cancelSequence();
}

const QImage& OnboardingDoneHero::glowImage(double devicePixelRatio)
{
    // The blurred disc is the same on every frame: drawn and blurred once per pixel ratio.
    if (!m_glow.isNull() && m_glow.devicePixelRatio() == devicePixelRatio)
        return m_glow;
    // The image has to hold the disc plus the blur's spread on every side. At pixel ratio 1 it is
    // ceil(2 × (80 + spread)) pixels square.
    const double extent = glowRadius + Blur::spread(glowBlurRadius);
    const int pixels = int(std::ceil(2 * extent * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.translate(extent, extent);
        QRadialGradient gradient(QPointF(0, 0), glowRadius);
        // The first stop sits at 4/80 = 0.05 of the radius. Inside it the gradient pads with that
        // colour, so the middle 4 pt is a flat 35 % accent.
        gradient.setColorAt(4.0 / glowRadius, withOpacity(Palette::accent(), 0.35));
        gradient.setColorAt(1, withOpacity(Palette::accent(), 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(QPointF(0, 0), glowRadius, glowRadius);
    }
    // The blur radius is given in device pixels, so it is scaled by the same ratio as the drawing.
    Blur::gaussianBlur(image, glowBlurRadius * devicePixelRatio);
    // The ratio is set only after painting and blurring, so the painter above worked in raw pixels
    // with its own scale.
    image.setDevicePixelRatio(devicePixelRatio);
    m_glow = image;
    return m_glow;
}

void OnboardingDoneHero::paintEvent(QPaintEvent*)
{
    const double t = now();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center(side / 2.0, side / 2.0);
    const QColor& accent = Palette::accent();

    // The glow disc.
    const double glowOpacity = m_glowOpacity.value(t);
    if (glowOpacity > 0) {
        painter.save();
        painter.translate(center);
        // The glow scales about the centre, from 0.88 to 1 during phase 1.
        painter.scale(m_glowScale.value(t), m_glowScale.value(t));
        painter.setOpacity(glowOpacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage& glow = glowImage(painter.device()->devicePixelRatioF());
        // Converts the image back to logical size, since pixels divided by the ratio gives points.
        const QSizeF size = QSizeF(glow.size()) / glow.devicePixelRatio();
        painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), glow);
        painter.restore();
    }

    // The ring group fades out while the mark fades in; the mark is painted here until it has fully
    // arrived, then its own widget (which pulses) takes over.
    syncMark(t);
    const double blend = m_markBlend.value(t);
    // The mark is painted by hand only during the cross-fade; at 1 the pulsing child widget draws
    // it instead.
    if (blend > 0 && blend < 1) {
        painter.save();
        painter.setOpacity(blend);
        HeroMarkGraphic::paintFlat(painter, center, frameSize, 0);
        painter.restore();
    }
    const double groupOpacity = 1 - blend;
    // Once the mark has fully arrived, the ring group is fully transparent and nothing more is
    // drawn.
    if (groupOpacity <= 0)
        return;
    painter.setOpacity(groupOpacity);

    const double ringOpacity = m_ringOpacity.value(t);
    if (ringOpacity > 0) {
        // The ring is 0.74 × 120 = 88.8 pt across, and the pen below is max(1, 3) = 3 pt wide.
        const double diameter = 0.74 * frameSize;
        const QRectF ring(center - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
        const double start = m_trimStart.value(t);
        const double end = m_trimEnd.value(t);
        // Angles run clockwise from three o'clock, as on screen; Qt counts them the other way.
        const double startDegrees = start * 360 + m_ringRotation.value(t);
        const double spanDegrees = (end - start) * 360;
        QPen pen(accent, std::max(1.0, 0.025 * frameSize), Qt::SolidLine, Qt::RoundCap);
        painter.save();
        // QPainter::setOpacity replaces the opacity rather than multiplying it, so the group fade
        // is multiplied in by hand here and below.
        painter.setOpacity(groupOpacity * ringOpacity);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Qt takes angles in sixteenths of a degree, counter-clockwise. In phase 1, start -90
        // becomes 1440 and the span becomes -5760, a full clockwise circle from twelve o'clock.
        painter.drawArc(ring, int(std::lround(-startDegrees * 16)), int(std::lround(-spanDegrees * 16)));
        painter.restore();
    }

    const double checkOpacity = m_checkOpacity.value(t);
    if (checkOpacity > 0) {
        painter.save();
        painter.setOpacity(groupOpacity * checkOpacity);
        painter.translate(center);
        painter.scale(m_checkScale.value(t), m_checkScale.value(t));
        // The 34 x 34 symbol box is centred on the origin, so the scale shrinks it about the
        // hero's centre.
        SymbolCatalog::paint(
            painter, QStringLiteral("checkmark"), QRectF(-17, -17, 34, 34), accent, SymbolWeight::medium);
        painter.restore();
    }

    const double dotOpacity = m_dotOpacity.value(t);
    if (dotOpacity > 0) {
        painter.save();
        painter.setOpacity(groupOpacity * dotOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        // The dot's radius is 120 / 15 / 2 = 4 pt, placed at the mark's own dot offset so it lines
        // up with the brand mark that replaces it.
        const double radius = frameSize / 15 / 2;
        painter.drawEllipse(center + HeroMarkGraphic::dotOffset(frameSize), radius, radius);
        painter.restore();
    }
}
