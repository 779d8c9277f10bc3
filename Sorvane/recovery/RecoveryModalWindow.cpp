/*
 * Provides a frameless full-screen window. It captures its target screen before mapping, then
 * shrinks, blurs and darkens that capture and paints it under a dimming layer as the backdrop. The
 * hosted view sits centred in m_hostedFrame. CornerMask paints the backdrop over the view's
 * corners outside the rounded edge. While the content is below full opacity, FadeCover paints the
 * backdrop plus a snapshot of the view at the drawn opacity. installHostedView leaves the content
 * transparent until fade(1). bringToFront lets clicks pass through, picks the screen under the
 * pointer, grabs and shows. evaluatePresentation then either accepts (clicks enabled, window
 * activated), moves once and re-arms the watchdog, or reports failure.
 */
#include "recovery/RecoveryModalWindow.h"

#include "design/Blur.h"
#include "design/MotionPreference.h"
#include "design/Shape.h"
#include "design/WindowHelpers.h"
#include "recovery/ModalWindowSystem.h"

#include <QCloseEvent>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>
#include <QWindow>
#include <cmath>
#include <cstdlib>

namespace {

// The screen behind the window is shrunk before blurring: cheap, and the blur hides the loss.
constexpr int backdropScale = 8;
// Blur radius in points on screen; grabBackdrop converts it to pixels of the shrunk image.
constexpr double backdropBlur = 30; // points
// Darkens the blurred screen the way a dark full-screen material does, before the dimming layer.
constexpr double backdropShade = 0.30;

// Returns null when the point lies on no screen, for example in a gap between monitors; callers
// then keep their previous target.
QScreen* screenContaining(const QPoint& point)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        if (screen->geometry().contains(point))
            return screen;
    }
    return nullptr;
}

// Allows one pixel of slack per edge and size, so rounding does not trigger a move: widths 1919
// and 1920 count as equal, 1917 and 1920 do not.
bool differs(const QRect& a, const QRect& b)
{
    return std::abs(a.width() - b.width()) > 1 || std::abs(a.height() - b.height()) > 1 || std::abs(a.x() - b.x()) > 1
        || std::abs(a.y() - b.y()) > 1;
}

// The backdrop drawn over the hosted view's corners, outside its rounded edge. Without a compositor
// the window cannot be shaped smoothly, so the corners are painted over instead.
class CornerMask final : public QWidget {
public:
    // The window is used to map coordinates and to paint its backdrop; the mask lives inside that
    // window, so the window outlives it.
    CornerMask(RecoveryModalWindow* window, QWidget* parent)
        : QWidget(parent)
        , m_window(window)
    {
        // Clicks fall through the mask to the hosted view beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        // The clip keeps only the four corners: the full rectangle minus the rounded shape the
        // content uses.
        outside = outside.subtracted(continuousRoundedRect(QRectF(rect()), RecoveryModalWindow::hostedCornerRadius));
        painter.setClipPath(outside);
        // The backdrop is painted in window coordinates; shifting by the mask's offset lines its
        // corners up with what the window paints around the frame.
        const QPoint origin = mapTo(m_window, QPoint(0, 0));
        painter.translate(-origin);
        m_window->paintBackdrop(painter, QRectF(QPointF(origin), QSizeF(size())));
    }

private:
    RecoveryModalWindow* m_window;
};

// Stands over the hosted view while it is not fully shown: the backdrop, then a still picture of the
// view at the faded opacity. Effects cannot nest in widgets, and the buttons carry their own.
class FadeCover final : public QWidget {
public:
    FadeCover(RecoveryModalWindow* window, QWidget* parent)
        : QWidget(parent)
        , m_window(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Every pixel is covered by the backdrop in paintEvent, so Qt need not draw what lies
        // beneath.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Grabbed by showOpacity on the first frame above 0, and cleared at full opacity and at the
    // start of each fade.
    QPixmap snapshot;
    double opacity { 0 };

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPoint origin = mapTo(m_window, QPoint(0, 0));
        painter.translate(-origin);
        m_window->paintBackdrop(painter, QRectF(QPointF(origin), QSizeF(size())));
        painter.resetTransform();
        // With no snapshot, or at opacity 0, the cover shows only the backdrop and hides the view
        // completely.
        if (snapshot.isNull() || opacity <= 0)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        // The snapshot is clipped to the same rounded shape as the live view.
        painter.setClipPath(continuousRoundedRect(QRectF(rect()), RecoveryModalWindow::hostedCornerRadius));
        painter.setOpacity(opacity);
        painter.drawPixmap(0, 0, snapshot);
    }

private:
    RecoveryModalWindow* m_window;
};

}

RecoveryModalWindow::RecoveryModalWindow(QScreen* screen, ModalWindowSystem& system, DelayScheduler& scheduler)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_system(system)
    , m_scheduler(scheduler)
    , m_targetScreen(screen)
{
    // paintEvent fills the whole window with the backdrop, so Qt skips clearing it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Sorvane"));
    markAsOwnWindow(this);
    m_contentContainer = new QWidget(this);
    m_contentContainer->setAttribute(Qt::WA_TranslucentBackground);
    m_hostedFrame = new QWidget(m_contentContainer);
    m_hostedFrame->setAttribute(Qt::WA_TranslucentBackground);
    // Both overlays are siblings of the hosted view inside m_hostedFrame; installHostedView raises
    // them above it.
    m_cornerMask = new CornerMask(this, m_hostedFrame);
    m_fadeCover = new FadeCover(this, m_hostedFrame);
    // Stays hidden until showOpacity draws something below 1.
    m_fadeCover->hide();
    m_fadeAnimation = new QVariantAnimation(this);
    // 0.38 s becomes 380 ms.
    m_fadeAnimation->setDuration(int(fadeDuration * 1000));
    QEasingCurve easeInOut(QEasingCurve::BezierSpline);
    // The control points (0.42, 0) and (0.58, 1) give the common ease-in-out curve.
    easeInOut.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_fadeAnimation->setEasingCurve(easeInOut);
    connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { showOpacity(value.toDouble()); });

    if (screen)
        setGeometry(screen->geometry());
    // The native window exists from here on, so that its hints are set before it is first mapped.
    winId();
    if (screen)
        windowHandle()->setScreen(screen);
    // The window manager's frame only exists once the window maps: the input region is set again then.
    windowHandle()->installEventFilter(this);
    // resizeEvent keeps the container filling the window from here on.
    m_contentContainer->setGeometry(rect());
}

RecoveryModalWindow::~RecoveryModalWindow()
{
    // Pending scheduler tasks are cancelled; their own QPointer checks would also make them no-ops
    // after destruction.
    cancelWatchdog();
    if (m_fadeCompletion)
        m_scheduler.cancel(*m_fadeCompletion);
}

void RecoveryModalWindow::installHostedView(QWidget* view, QSizeF size)
{
    // Installing the same view again does not release it first.
    if (m_hostedView && m_hostedView != view)
        releaseHostedView();
    m_hostedView = view;
    // Passing null just leaves the window empty, after any earlier view has been released.
    if (!view)
        return;
    view->setParent(m_hostedFrame);
    // The new view starts fully covered by the backdrop-only fade cover until a fade-in.
    setOpacities(0);
    placeHostedView(size);
    view->show();
    m_cornerMask->raise();
    // The cover is raised last, so it sits above both the view and the corner mask.
    m_fadeCover->raise();
}

QRectF RecoveryModalWindow::hostedContentFrame(QSizeF size) const
{
    const QSize screenSize = m_targetScreen ? m_targetScreen->geometry().size() : QSize();
    // A container of 0 or 1 pixels has not been laid out, so the screen's size is used, e.g. a
    // 2560-wide screen and an 800-wide view put the frame at x = 880. A view larger than the
    // window gets negative offsets.
    const double width = m_contentContainer->width() > 1 ? m_contentContainer->width() : screenSize.width();
    const double height = m_contentContainer->height() > 1 ? m_contentContainer->height() : screenSize.height();
    return QRectF(QPointF((width - size.width()) * 0.5, (height - size.height()) * 0.5), size);
}

void RecoveryModalWindow::resizeHostedView(QSizeF size)
{
    placeHostedView(size);
}

void RecoveryModalWindow::placeHostedView(QSizeF size)
{
    // toRect rounds the centred frame to whole pixels, and all children are placed at its origin
    // with its size.
    const QRect frame = hostedContentFrame(size).toRect();
    m_hostedFrame->setGeometry(frame);
    m_cornerMask->setGeometry(QRect(QPoint(0, 0), frame.size()));
    m_fadeCover->setGeometry(QRect(QPoint(0, 0), frame.size()));
    if (m_hostedView)
        m_hostedView->setGeometry(QRect(QPoint(0, 0), frame.size()));
}

void RecoveryModalWindow::setIgnoresMouseEvents(bool ignores)
{
    // The flag is kept so eventFilter can apply it again each time the window is exposed.
    m_ignoresMouseEvents = ignores;
    if (QWindow* window = windowHandle())
        m_system.setPassesInputThrough(*window, ignores);
}

void RecoveryModalWindow::bringToFront()
{
    // Clicks pass through until acceptPresentation enables them.
    setIgnoresMouseEvents(true);
    // Fades never change the window's own opacity; they work through the cover instead.
    setWindowOpacity(1);
    moveToScreenUnderMouse();
    // The window system is prepared once per window, on the first call.
    if (!m_prepared) {
        m_prepared = true;
        m_system.prepare(*windowHandle());
    }
    if (!isVisible()) {
        // Taken before the window maps, so that it never shows itself.
        grabBackdrop();
        showFullScreen();
    }
    // Raised on every call, even when already visible.
    raise();
}

void RecoveryModalWindow::moveToScreenUnderMouse()
{
    // If the pointer lies on no screen, the last target is kept.
    if (QScreen* screen = screenContaining(m_system.pointerPosition()))
        m_targetScreen = screen;
    if (!m_targetScreen)
        return;
    if (differs(geometry(), m_targetScreen->geometry()))
        applyScreenGeometry();
    // Re-centres the view at its current size within the possibly resized window.
    if (m_hostedView)
        placeHostedView(QSizeF(m_hostedFrame->size()));
}

void RecoveryModalWindow::applyScreenGeometry()
{
    QScreen* screen = m_targetScreen;
    // A visible window moving to another screen needs a picture of that screen; before the first
    // show, bringToFront grabs it instead.
    if (screen != m_backdropScreen && isVisible())
        grabBackdrop();
    if (windowHandle())
        windowHandle()->setScreen(screen);
    if (isVisible() && isFullScreen()) {
        // A full-screen window stays on its monitor; it leaves that state to move.
        setWindowState(Qt::WindowNoState);
        setGeometry(screen->geometry());
        setWindowState(Qt::WindowFullScreen);
    } else {
        setGeometry(screen->geometry());
    }
}

void RecoveryModalWindow::grabBackdrop()
{
    // Cleared first, so a failed grab leaves paintBackdrop with its plain fill colour.
    m_backdrop = QPixmap();
    // Recorded even when the grab fails, so applyScreenGeometry does not grab again for the same
    // screen.
    m_backdropScreen = m_targetScreen;
    if (!m_targetScreen)
        return;
    const QPixmap shot = m_targetScreen->grabWindow(0);
    if (shot.isNull())
        return;
    // The shot is shrunk by 8 in each direction, e.g. 3840×2160 becomes 480×270; the max(1, …)
    // keeps even a tiny shot at least one pixel wide and tall.
    QImage image = shot.toImage()
                       .scaled(std::max(1, shot.width() / backdropScale), std::max(1, shot.height() / backdropScale),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A ratio of 1 makes the blur radius count in the small image's pixels.
    image.setDevicePixelRatio(1);
    // For example, 30 points at a device ratio of 2, shrunk by 8, gives a radius of 7.5 pixels.
    Blur::gaussianBlur(image, backdropBlur * shot.devicePixelRatio() / backdropScale);
    {
        QPainter shade(&image);
        // Darkens the blurred picture by 30%; paintBackdrop adds the dimming layer on top.
        shade.fillRect(image.rect(), QColor::fromRgbF(0, 0, 0, float(backdropShade)));
    }
    m_backdrop = QPixmap::fromImage(image);
}

void RecoveryModalWindow::paintBackdrop(QPainter& painter, const QRectF& rect) const
{
    // The size check avoids dividing by zero in the scale factors below.
    if (!m_backdrop.isNull() && width() > 0 && height() > 0) {
        // Maps window coordinates to backdrop pixels, e.g. a 1920-wide window over a 480-wide
        // backdrop gives 0.25, so a rect at x = 800 reads from x = 200.
        const double sx = double(m_backdrop.width()) / width();
        const double sy = double(m_backdrop.height()) / height();
        const QRectF source(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect, m_backdrop, source);
        painter.restore();
    } else {
        painter.fillRect(rect, QColor::fromRgbF(0.05F, 0.06F, 0.09F));
    }
    // Dimming is applied over either source, so the mask, cover and window all match.
    painter.fillRect(rect, QColor::fromRgbF(0, 0, 0, float(dimmingOpacity)));
}

void RecoveryModalWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackdrop(painter, QRectF(rect()));
}

void RecoveryModalWindow::resizeEvent(QResizeEvent*)
{
    m_contentContainer->setGeometry(rect());
    if (m_hostedView)
        placeHostedView(QSizeF(m_hostedFrame->size()));
}

bool RecoveryModalWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        m_system.setPassesInputThrough(*windowHandle(), m_ignoresMouseEvents);
    // The event is never consumed here.
    return QWidget::eventFilter(watched, event);
}

void RecoveryModalWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // The key is consumed; what Escape does is left to whoever handles escapePressed.
        emit escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RecoveryModalWindow::closeEvent(QCloseEvent* event)
{
    // The handler is copied before it runs, so it stays alive even if it resets onCloseRequested;
    // ignoring the event keeps the window open.
    if (std::function<void()> handler = onCloseRequested) {
        event->ignore();
        handler();
        return;
    }
    QWidget::closeEvent(event);
}

bool RecoveryModalWindow::isEffectivelyVisible() const
{
    // Mid-fade values such as 0.5, a missing view or a hidden window all fail before the platform
    // is asked.
    if (m_containerOpacity <= visibleOpacity || !m_hostedView || m_hostedOpacity <= visibleOpacity || !isVisible())
        return false;
    // Once accepted, the platform probe is skipped.
    if (m_presentationAccepted)
        return true;
    const QWindow* window = windowHandle();
    return window && m_system.probe(*window).showsOnScreen();
}

void RecoveryModalWindow::armWatchdog()
{
    cancelWatchdog();
    m_watchdog = m_scheduler.schedule(watchdogDelay, [self = QPointer<RecoveryModalWindow>(this)] {
        if (!self)
            return;
        // The token is cleared before evaluating, because evaluatePresentation may re-arm;
        // clearing afterwards would wipe the new token.
        self->m_watchdog.reset();
        self->evaluatePresentation();
    });
}

void RecoveryModalWindow::cancelWatchdog()
{
    if (m_watchdog) {
        m_scheduler.cancel(*m_watchdog);
        m_watchdog.reset();
    }
}

void RecoveryModalWindow::resetPresentationState()
{
    // Only the three flags are reset; a pending watchdog or fade is left running.
    m_didReportPresentationFailure = false;
    m_didAttemptSpatialRecovery = false;
    m_presentationAccepted = false;
}

void RecoveryModalWindow::evaluatePresentation()
{
    // A hidden window, or one already accepted or failed, is not checked again.
    if (!isVisible() || m_presentationAccepted || m_didReportPresentationFailure)
        return;
    if (isEffectivelyVisible()) {
        acceptPresentation();
        return;
    }
    // Stored opacities jump to the fade target at its start, so "not opaque" means faded out or no
    // view, which fails at once.
    const bool opaque = m_containerOpacity > visibleOpacity && m_hostedView && m_hostedOpacity > visibleOpacity;
    // The move to the pointer's screen is tried once; the next failing check reports failure.
    if (opaque && !m_didAttemptSpatialRecovery) {
        m_didAttemptSpatialRecovery = true;
        moveToScreenUnderMouse();
        raise();
        armWatchdog();
        return;
    }
    reportPresentationFailure();
}

void RecoveryModalWindow::acceptPresentation()
{
    if (m_presentationAccepted)
        return;
    // Set before anything else, so a re-entrant call returns at once.
    m_presentationAccepted = true;
    cancelWatchdog();
    moveToScreenUnderMouse();
    raise();
    setIgnoresMouseEvents(false);
    if (QWindow* window = windowHandle())
        m_system.activate(*window);
    if (onPresentationSucceeded)
        onPresentationSucceeded();
}

void RecoveryModalWindow::reportPresentationFailure()
{
    if (m_didReportPresentationFailure)
        return;
    m_didReportPresentationFailure = true;
    m_presentationAccepted = false;
    cancelWatchdog();
    // Clicks pass through again, so the failed window blocks nothing below it.
    setIgnoresMouseEvents(true);
    if (onPresentationFailed)
        onPresentationFailed();
}

void RecoveryModalWindow::setOpacities(double opacity)
{
    m_containerOpacity = opacity;
    m_hostedOpacity = opacity;
    // The animation is stopped so it cannot overwrite the jump on its next tick.
    m_fadeAnimation->stop();
    showOpacity(opacity);
}

void RecoveryModalWindow::showOpacity(double opacity)
{
    auto* cover = static_cast<FadeCover*>(m_fadeCover);
    m_shownOpacity = opacity;
    cover->opacity = opacity;
    // At full opacity the cover goes away and the live view shows; the snapshot is freed.
    if (opacity >= 1) {
        cover->hide();
        cover->snapshot = QPixmap();
        return;
    }
    // Taken on the first visible frame, once the hosted view has been laid out.
    if (opacity > 0 && cover->snapshot.isNull() && m_hostedView)
        cover->snapshot = m_hostedView->grab();
    if (cover->isHidden()) {
        // Raised when shown, so it stays above the hosted view.
        cover->raise();
        cover->show();
    }
    cover->update();
}

void RecoveryModalWindow::dropSnapshot()
{
    // The next showOpacity above 0 grabs a fresh picture.
    static_cast<FadeCover*>(m_fadeCover)->snapshot = QPixmap();
}

void RecoveryModalWindow::fade(double target, std::function<void()> completion)
{
    // A new fade takes over from one still running, completion included.
    if (m_fadeCompletion) {
        m_scheduler.cancel(*m_fadeCompletion);
        m_fadeCompletion.reset();
    }
    // Under Reduce Motion the opacity jumps and the completion runs before fade returns.
    if (MotionPreference::shared().reduceMotion()) {
        setOpacities(target);
        if (completion)
            completion();
        return;
    }
    // A fade-in always starts from 0, even one that interrupts a half-done fade-out.
    if (target == 1)
        setOpacities(0);
    dropSnapshot();
    // A fade-out starts from what is drawn now, e.g. 0.6 partway through a fade-in runs 0.6 → 0.
    const double shown = m_shownOpacity;
    m_fadeAnimation->stop();
    // The window's opacity is the target from here on; only what is drawn moves there.
    m_containerOpacity = target;
    m_hostedOpacity = target;
    m_fadeAnimation->setStartValue(shown);
    m_fadeAnimation->setEndValue(target);
    m_fadeAnimation->start();
    // The completion runs on the scheduler after the same 0.38 s and snaps to the final value even
    // if the animation has not quite finished.
    m_fadeCompletion = m_scheduler.schedule(
        fadeDuration, [self = QPointer<RecoveryModalWindow>(this), completion = std::move(completion)] {
            if (!self)
                return;
            self->m_fadeCompletion.reset();
            self->m_fadeAnimation->stop();
            // At 1 this hides the cover; at 0 it leaves the backdrop covering the view.
            self->showOpacity(self->m_containerOpacity);
            if (completion)
                completion();
        });
}

void RecoveryModalWindow::teardown()
{
    cancelWatchdog();
    if (m_fadeCompletion) {
        m_scheduler.cancel(*m_fadeCompletion);
        m_fadeCompletion.reset();
    }
    m_fadeAnimation->stop();
    // Clicks pass through from here on, until a new acceptance.
    setIgnoresMouseEvents(true);
    m_presentationAccepted = false;
    hide();
    // The view is released, not deleted; see releaseHostedView.
    releaseHostedView();
}

void RecoveryModalWindow::releaseHostedView()
{
    if (!m_hostedView)
        return;
    m_hostedView->hide();
    // With no parent the view leaves this window's tree, so destroying the window does not delete
    // it.
    m_hostedView->setParent(nullptr);
    m_hostedView = nullptr;
}
