#include "design/OverflowingWidget.h"

#include "design/RowBands.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

// Paints the part of an overflowing widget's drawing that falls inside its own parent (an ancestor
// of the widget) but outside the branch that holds the widget.
class OverflowPiece final : public QWidget {
public:
    OverflowPiece(OverflowingWidget* owner, QWidget* host)
        : QWidget(host)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("overflowPiece"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // region: where to paint, in this piece's coordinates; ownerOrigin: the owner's top left there.
    void place(const QRect& geometry, const QRegion& region, const QPoint& ownerOrigin)
    {
        const bool moved = geometry != this->geometry() || region != m_region || ownerOrigin != m_ownerOrigin;
        m_region = region;
        m_ownerOrigin = ownerOrigin;
        if (geometry != this->geometry())
            setGeometry(geometry);
        else if (moved)
            update();
    }

    // Repaints the part of the owner's area (in the owner's coordinates) that this piece shows.
    void updateOwnerArea(const QRect& area)
    {
        const QRegion shown = m_region & area.translated(m_ownerOrigin);
        if (!shown.isEmpty())
            update(shown);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_owner)
            return;
        QPainter painter(this);
        const auto draw = [&] {
            painter.translate(m_ownerOrigin);
            m_owner->paintDrawingPart(painter);
        };
        // The piece's region is a frame around the branch: one clip of several rectangles sends
        // every fill to the paint engine's worker threads.
        if (m_owner->rowBands() > 0) {
            RowBands::paint(painter, m_region & event->region(), draw, m_owner->rowBands());
        } else {
            painter.setClipRegion(m_region);
            draw();
        }
    }

private:
    QPointer<OverflowingWidget> m_owner;
    QRegion m_region;
    QPoint m_ownerOrigin;
};

namespace {

bool isViewport(const QWidget* widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// Puts piece directly above below in their parent's stacking order.
void stackAbove(QWidget* piece, QWidget* below)
{
    const QObjectList& siblings = below->parentWidget()->children();
    QWidget* next = nullptr;
    for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i) {
        auto* widget = qobject_cast<QWidget*>(siblings[i]);
        if (!widget || widget->isWindow())
            continue;
        if (widget == piece)
            return;
        next = widget;
        break;
    }
    if (next)
        piece->stackUnder(next);
    else
        piece->raise();
}

}

OverflowingWidget::OverflowingWidget(QWidget* parent)
    : QWidget(parent)
{
    watchAncestors();
}

OverflowingWidget::~OverflowingWidget()
{
    for (const QPointer<OverflowPiece>& piece : m_pieces)
        delete piece.data();
}

QRect OverflowingWidget::overflowRect() const
{
    const QRectF reach = drawingRect();
    const QRect aligned(QPoint(int(std::floor(reach.left())), int(std::floor(reach.top()))),
        QPoint(int(std::ceil(reach.right())) - 1, int(std::ceil(reach.bottom())) - 1));
    return aligned | rect();
}

void OverflowingWidget::paintDrawingPart(QPainter& painter)
{
    paintDrawing(painter);
}

void OverflowingWidget::updateDrawing()
{
    update();
    for (const QPointer<OverflowPiece>& piece : m_pieces) {
        if (piece && piece->isVisible())
            piece->update();
    }
}

void OverflowingWidget::updateDrawing(const QRect& area)
{
    update(area & rect());
    for (const QPointer<OverflowPiece>& piece : m_pieces) {
        if (piece && piece->isVisible())
            piece->updateOwnerArea(area);
    }
}

void OverflowingWidget::drawingRectChanged()
{
    placePieces();
    updateDrawing();
}

void OverflowingWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_rowBands > 0)
        RowBands::paint(
            painter, event->region(), [&] { paintDrawing(painter); }, m_rowBands);
    else
        paintDrawing(painter);
}

bool OverflowingWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    follow(event->type());
    return handled;
}

bool OverflowingWidget::eventFilter(QObject* watched, QEvent* event)
{
    follow(event->type());
    return QWidget::eventFilter(watched, event);
}

void OverflowingWidget::follow(QEvent::Type type)
{
    switch (type) {
    case QEvent::ParentChange:
        watchAncestors();
        placePieces();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        placePieces();
        break;
    default:
        break;
    }
}

void OverflowingWidget::watchAncestors()
{
    for (const QPointer<QWidget>& ancestor : m_watched) {
        if (ancestor)
            ancestor->removeEventFilter(this);
    }
    m_watched.clear();
    // A move of any ancestor below the window moves the drawing within the pieces' hosts.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_watched.emplace_back(ancestor);
        if (ancestor->isWindow())
            break;
    }
}

// Pieces are placed from inside show and hide events, while the toolkit walks a copy of the host's
// children: a piece deleted there would leave a dangling entry in that walk. It goes on a later turn.
void OverflowingWidget::retire(OverflowPiece* piece)
{
    if (!piece)
        return;
    piece->hide();
    piece->deleteLater();
}

void OverflowingWidget::placePieces()
{
    if (m_placing)
        return;
    m_placing = true;
    const QRect reach = overflowRect();
    size_t level = 0;
    if (reach != rect()) {
        QWidget* branch = this;
        QRect reachInHost = reach.translated(pos());
        for (QWidget* host = parentWidget(); host; branch = host, host = host->parentWidget()) {
            const QRegion region = QRegion(reachInHost & host->rect()) - QRegion(branch->geometry());
            const bool shows = !region.isEmpty() && isVisibleTo(host);
            OverflowPiece* piece = level < m_pieces.size() ? m_pieces[level].data() : nullptr;
            if (piece && piece->parentWidget() != host) {
                retire(piece);
                piece = nullptr;
            }
            if (!piece && shows) {
                piece = new OverflowPiece(this, host);
                if (level < m_pieces.size())
                    m_pieces[level] = piece;
                else
                    m_pieces.emplace_back(piece);
            }
            if (piece) {
                if (shows) {
                    const QRect bounds = region.boundingRect();
                    piece->place(
                        bounds, region.translated(-bounds.topLeft()), mapTo(host, QPoint()) - bounds.topLeft());
                    stackAbove(piece, branch);
                    piece->show();
                } else {
                    piece->hide();
                }
            } else if (level >= m_pieces.size()) {
                m_pieces.emplace_back();
            }
            ++level;
            if (host->rect().contains(reachInHost) || host->isWindow() || isViewport(host))
                break;
            reachInHost.translate(host->pos());
        }
    }
    while (m_pieces.size() > level) {
        retire(m_pieces.back().data());
        m_pieces.pop_back();
    }
    m_placing = false;
}
