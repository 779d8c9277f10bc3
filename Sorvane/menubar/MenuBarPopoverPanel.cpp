#include "menubar/MenuBarPopoverPanel.h"

#include "design/Blur.h"
#include "design/Easing.h"
#include "design/Environment.h"
#include "design/PointingHandCursor.h"
#include "design/Shape.h"
#include "design/WindowHelpers.h"
#include "sensing/GlobalPressSource.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

namespace {

constexpr int cornerRadius = 14;
// Room around the content for the shadow: its blur spreads 3 deviations, and it falls a little.
constexpr int shadowMargin = 24;
constexpr double shadowDeviation = 7;
constexpr QPointF shadowOffset { 0, 3 };
constexpr double shadowOpacity = 0.45;

}

MenuBarPopoverPanel::MenuBarPopoverPanel(QWidget* content, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_content(content)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setObjectName(QStringLiteral("MenuBarPopoverPanel"));
    setWindowTitle(QStringLiteral("Sorvane"));
    markAsOwnWindow(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The host sizes the panel; the content follows it, never the other way round.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    if (content)
        layout->addWidget(content);
    resize(360, 544);
}

MenuBarPopoverPanel::~MenuBarPopoverPanel()
{
    removeOutsideClickMonitor();
}

bool MenuBarPopoverPanel::showRefused() const
{
    return m_isSuppressed && m_isSuppressed();
}

void MenuBarPopoverPanel::setVisible(bool visible)
{
    // Nothing brings the panel forward while a prompt or the menu holds the popover back.
    if (visible && !isVisible() && showRefused())
        return;
    QWidget::setVisible(visible);
}

void MenuBarPopoverPanel::installOutsideClickMonitor()
{
    removeOutsideClickMonitor();
    qApp->installEventFilter(this);
    m_outsideClickMonitor = true;
    if (m_globalPresses) {
        QPointer<MenuBarPopoverPanel> self(this);
        m_globalPresses->watchPresses([self](QPoint position) {
            if (self)
                self->handleGlobalPress(position);
        });
    }
}

void MenuBarPopoverPanel::removeOutsideClickMonitor()
{
    if (!m_outsideClickMonitor)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_globalPresses)
        m_globalPresses->stopWatchingPresses();
    m_outsideClickMonitor = false;
}

void MenuBarPopoverPanel::setGlobalPressSource(GlobalPressSource* source)
{
    if (m_globalPresses == source)
        return;
    const bool watching = m_outsideClickMonitor;
    removeOutsideClickMonitor();
    m_globalPresses = source;
    if (watching)
        installOutsideClickMonitor();
}

void MenuBarPopoverPanel::handleOutsidePress(const QPoint& globalPosition)
{
    if (!m_outsideClickMonitor || !isVisible() || contentFrame().contains(globalPosition))
        return;
    if (m_statusItemArea) {
        if (const std::optional<QRect> icon = m_statusItemArea(); icon && icon->contains(globalPosition))
            return;
    }
    emit outsideClicked();
}

void MenuBarPopoverPanel::handleGlobalPress(const QPoint& globalPosition)
{
    // The window under the pointer, as the X server stacks them; ours answer their presses themselves.
    if (QGuiApplication::topLevelAt(globalPosition))
        return;
    handleOutsidePress(globalPosition);
}

QMargins MenuBarPopoverPanel::shadowMargins() const
{
    return m_compositing.value_or(false) ? QMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin)
                                         : QMargins();
}

QRect MenuBarPopoverPanel::contentFrame() const
{
    return geometry().marginsRemoved(shadowMargins());
}

void MenuBarPopoverPanel::setContentFrame(const QRect& frame)
{
    setGeometry(frame.marginsAdded(shadowMargins()));
}

void MenuBarPopoverPanel::setContentSize(QSize size)
{
    const QMargins margins = shadowMargins();
    resize(size.grownBy(margins));
}

void MenuBarPopoverPanel::setCompositing(bool compositing)
{
    if (m_compositing == compositing)
        return;
    // The content stays where it is; the window grows or shrinks by the shadow's margin around it.
    const QRect content = contentFrame();
    m_compositing = compositing;
    m_shadow = QImage();
    layout()->setContentsMargins(shadowMargins());
    setContentFrame(content);
    applyShape();
    update();
}

bool MenuBarPopoverPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (m_outsideClickMonitor && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != this) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton || press->button() == Qt::RightButton)
                handleOutsidePress(press->globalPosition().toPoint());
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool MenuBarPopoverPanel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        QMetaObject::invokeMethod(this, &MenuBarPopoverPanel::refreshHover, Qt::QueuedConnection);
        break;
    case QEvent::WindowDeactivate:
        if (isVisible())
            emit resignedKey();
        break;
    case QEvent::MouseButtonRelease:
        QMetaObject::invokeMethod(this, &MenuBarPopoverPanel::refreshHover, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void MenuBarPopoverPanel::mousePressEvent(QMouseEvent* event)
{
    // The shadow is drawn, not there: a press on it is a press beside the panel. (Where the desktop can,
    // such presses go to the window below instead and never arrive here.)
    if (!rect().marginsRemoved(shadowMargins()).contains(event->position().toPoint())) {
        handleOutsidePress(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    // Presses that no control took land here: the background. Dragging is the window manager's.
    if (event->button() == Qt::LeftButton && m_movableByBackground && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MenuBarPopoverPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyShape();
}

void MenuBarPopoverPanel::applyShape()
{
    // Without a compositor the transparent corners would show black; the mask cuts them off. With one
    // the corners blend, antialiased, and the shadow shows around them.
    const bool masked = m_compositing ? !*m_compositing : QGuiApplication::platformName() == QLatin1String("xcb");
    if (m_setInputArea && m_compositing)
        m_setInputArea(masked ? QRect() : rect().marginsRemoved(shadowMargins()));
    if (!masked) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    const QPainterPath outline = continuousRoundedRect(QRectF(rect()), cornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void MenuBarPopoverPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window the toolkit made anew has lost its input area.
    applyShape();
}

void MenuBarPopoverPanel::paintEvent(QPaintEvent* event)
{
    if (!m_compositing.value_or(false))
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), shadowImage());
}

const QImage& MenuBarPopoverPanel::shadowImage()
{
    // Blurring costs more than the rest of a frame; the shadow changes only with the size.
    const double ratio = devicePixelRatioF();
    if (m_shadow.size() == size() * ratio && m_shadow.devicePixelRatio() == ratio)
        return m_shadow;
    m_shadow = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_shadow.setDevicePixelRatio(ratio);
    m_shadow.fill(Qt::transparent);
    QPainter painter(&m_shadow);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = continuousRoundedRect(QRectF(rect().marginsRemoved(shadowMargins())), cornerRadius);
    QColor color(Qt::black);
    color.setAlphaF(shadowOpacity);
    Blur::drawShadow(painter, outline, color, shadowDeviation, shadowOffset);
    // Nothing of the shadow lies under the content, whose own corners are antialiased against clear.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(outline, Qt::transparent);
    return m_shadow;
}

bool MenuBarPopoverPanel::isAnimatingResize() const
{
    return m_resizeAnimation && m_resizeAnimation->state() == QAbstractAnimation::Running;
}

void MenuBarPopoverPanel::resizeTo(const QRect& frame, bool animated)
{
    if (!isVisible()) {
        setContentSize(frame.size());
        return;
    }
    if (m_resizeAnimation)
        m_resizeAnimation->stop();
    // Frames are whole pixels, so "within half a pixel" is "equal".
    const QRect current = contentFrame();
    if (current == frame)
        return;
    if (!animated || Environment::reduceMotion(this)) {
        applyFrame(frame);
        refreshHover();
        return;
    }
    if (!m_resizeAnimation) {
        m_resizeAnimation = new QVariantAnimation(this);
        QEasingCurve curve;
        curve.setCustomType([](qreal progress) { return Easing::easeInOut.valueAt(progress); });
        m_resizeAnimation->setEasingCurve(curve);
        connect(m_resizeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyFrame(value.toRect()); });
        connect(m_resizeAnimation, &QVariantAnimation::finished, this,
            [this] { QMetaObject::invokeMethod(this, &MenuBarPopoverPanel::refreshHover, Qt::QueuedConnection); });
    }
    m_resizeAnimation->setDuration(int(resizeDuration * 1000));
    m_resizeAnimation->setStartValue(current);
    m_resizeAnimation->setEndValue(frame);
    m_resizeAnimation->start();
}

void MenuBarPopoverPanel::applyFrame(const QRect& frame)
{
    setContentFrame(frame);
}

void MenuBarPopoverPanel::refreshHover()
{
    PointingHandCursor::flushPendingExits();
    if (!m_content || !isVisible())
        return;
    const QPoint global = QCursor::pos();
    const QPoint local = m_content->mapFromGlobal(global);
    if (!m_content->rect().contains(local))
        return;
    QWidget* target = m_content->childAt(local);
    if (!target)
        target = m_content;
    const QPoint targetLocal = target->mapFromGlobal(global);
    QMouseEvent move(QEvent::MouseMove, targetLocal, global, Qt::NoButton, QApplication::mouseButtons(),
        QApplication::keyboardModifiers());
    QApplication::sendEvent(target, &move);
    PointingHandCursor::refresh();
}

WindowDragSuppressor::WindowDragSuppressor(QWidget* parent)
    : QWidget(parent)
{
}

void WindowDragSuppressor::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}
