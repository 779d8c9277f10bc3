/*
 * A frameless, always-on-top tool window that never takes focus hosts one view at a time and is
 * placed relative to an anchor rectangle using BannerPlacement. Whether it paints translucent or
 * opaque with masked corners is decided once at construction. close hides the panel and calls the
 * onClose callback at most once, and window-manager close requests go through the same path.
 */
#include "recovery/BannerPanel.h"

#include "design/MainQueue.h"
#include "design/Palette.h"
#include "design/PointingHandCursor.h"
#include "recovery/BannerPlacement.h"
#include "recovery/FloatingWindowHinting.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The rounded path is flattened to a polygon, so the mask has hard, unantialiased edges.
QRegion roundedRegion(const QRect& rect, int radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

}

BannerPanel::BannerPanel(FloatingWindowHinting* hints)
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::NoDropShadowWindowHint)
    , m_hints(hints)
    , m_translucent(hints && hints->hasCompositor())
{
    setObjectName(QStringLiteral("RecoveryBannerPanel"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
    // Closing only hides the panel; the object stays alive.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    QWidget::resize(defaultSize);
}

BannerPanel::~BannerPanel() = default;

void BannerPanel::setHostedView(QWidget* view)
{
    if (m_hostedView == view)
        return;
    if (m_hostedView) {
        // The outgoing view is hidden but stays a child of this panel; it is not deleted.
        m_layout->removeWidget(m_hostedView);
        m_hostedView->hide();
    }
    m_hostedView = view;
    if (!view)
        return;
    view->setGraphicsEffect(nullptr);
    // Reparenting also moves a view that belonged to another window into this panel.
    view->setParent(this);
    m_layout->addWidget(view);
    view->show();
}

QRect BannerPanel::frameFor(std::optional<QRect> anchor, QSize size)
{
    // An empty anchor, or an anchor whose centre lies on no screen, falls back to the primary
    // screen. With no screens at all, the frame is not clamped.
    QScreen* screen = nullptr;
    if (anchor && !anchor->isEmpty())
        screen = QGuiApplication::screenAt(anchor->center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return BannerPlacement::frame(anchor, size, screen ? std::optional(screen->availableGeometry()) : std::nullopt);
}

void BannerPanel::showUnder(std::optional<QRect> anchor, QSizeF size)
{
    setGeometry(frameFor(anchor, size.toSize()));
    // Hints are applied after the geometry is set and before showing, so the window is mapped with
    // them.
    if (m_hints)
        m_hints->apply(*this, FloatingWindowHinting::Kind::banner);
    show();
    raise();
    // The panel appeared under a still pointer: hover feedback catches up on the next turn.
    runOnMainQueue(this, [] {
        PointingHandCursor::flushPendingExits();
        PointingHandCursor::refresh();
    });
}

void BannerPanel::resize(std::optional<QRect> anchor, QSizeF size)
{
    // With an anchor, the panel is placed again. Without one, only its size changes and its
    // top-left corner stays put.
    if (anchor)
        setGeometry(frameFor(anchor, size.toSize()));
    else
        QWidget::resize(size.toSize());
}

void BannerPanel::close()
{
    if (m_closing)
        return;
    // m_closing is never cleared in this file, so close does its work once for each panel.
    m_closing = true;
    hide();
    PointingHandCursor::reset();
    // The callback is taken out before it is called, so a nested or later close cannot run it
    // again.
    if (std::function<void()> onClose = std::exchange(m_onClose, nullptr))
        onClose();
}

void BannerPanel::closeWithoutNotifying()
{
    m_onClose = nullptr;
    close();
}

void BannerPanel::closeEvent(QCloseEvent* event)
{
    // A window manager's close request ends the banner like the controller's own close.
    event->accept();
    close();
}

void BannerPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The base is nearly opaque when composited and fully opaque otherwise.
    const QColor base = QColor::fromRgbF(0.07f, 0.08f, 0.09f, m_translucent ? 0.92f : 1.0f);
    // Without translucency the whole rectangle is filled first, and the mask from applyShape then
    // cuts away the corners.
    if (!m_translucent)
        painter.fillRect(rect(), base);
    QPainterPath path;
    // Insetting by half a pixel puts the 1 px hairline on pixel centres, so it draws crisp.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(path, base);
    painter.setPen(QPen(Palette::hairlineBright(), 1));
    painter.drawPath(path);
}

void BannerPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mask must follow every size change.
    applyShape();
}

void BannerPanel::applyShape()
{
    // Without a compositor the transparent corners would show black: cut them off instead.
    if (!m_translucent)
        setMask(roundedRegion(rect(), cornerRadius));
}
