#include "menubar/MenuBarPopoverPanel.h"

#include "design/Easing.h"
#include "design/Environment.h"
#include "design/PointingHandCursor.h"
#include "design/Shape.h"
#include "design/WindowHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QRegion>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

namespace {

constexpr int cornerRadius = 14;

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
}

void MenuBarPopoverPanel::removeOutsideClickMonitor()
{
    if (!m_outsideClickMonitor)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    m_outsideClickMonitor = false;
}

void MenuBarPopoverPanel::handleOutsidePress(const QPoint& globalPosition)
{
    if (!m_outsideClickMonitor || !isVisible() || frameGeometry().contains(globalPosition))
        return;
    emit outsideClicked();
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
    // Without a compositor the transparent corners would show black; the mask cuts them off.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QPainterPath outline = continuousRoundedRect(QRectF(rect()), cornerRadius);
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }
}

bool MenuBarPopoverPanel::isAnimatingResize() const
{
    return m_resizeAnimation && m_resizeAnimation->state() == QAbstractAnimation::Running;
}

void MenuBarPopoverPanel::resizeTo(const QRect& frame, bool animated)
{
    if (!isVisible()) {
        resize(frame.size());
        return;
    }
    if (m_resizeAnimation)
        m_resizeAnimation->stop();
    // Frames are whole pixels, so "within half a pixel" is "equal".
    const QRect current = geometry();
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
    setGeometry(frame);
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
