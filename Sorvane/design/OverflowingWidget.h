#pragma once

#include <QEvent>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QWidget>
#include <vector>

class OverflowPiece;

// A widget whose drawing reaches past the rectangle it lays out: halos, glows, pulses, scaled and
// turned symbols. Layouts see only the widget's own size; nothing it draws is clipped by a parent
// that is too tight for it.
//
// The widget paints the part of the drawing inside its own rectangle. Every ancestor that the
// drawing spills into gets a transparent piece: a child stacked just above the branch that holds
// the widget, which paints the part of the drawing that falls inside that ancestor but outside the
// branch. So each pixel of the drawing is painted once, in the widget's place in the stacking
// order (over what comes before it, under what comes after it), and the pieces stop at the first
// ancestor with room for the whole drawing, at a scroll area's viewport and at the window.
class OverflowingWidget : public QWidget {
    Q_OBJECT
public:
    explicit OverflowingWidget(QWidget* parent = nullptr);
    ~OverflowingWidget() override;

    // The area the drawing may cover, in this widget's coordinates; it may reach past rect().
    virtual QRectF drawingRect() const = 0;
    // drawingRect() on the pixel grid, united with rect().
    QRect overflowRect() const;

    // Draws the whole drawing in this widget's coordinates onto a painter clipped to some part of
    // it. Pieces call it; subclasses implement paintDrawing().
    void paintDrawingPart(QPainter& painter);
    // Device rows per band the drawing is painted in; 0 when it is painted in one pass.
    int rowBands() const { return m_rowBands; }

protected:
    virtual void paintDrawing(QPainter& painter) = 0;

    // Repaints the drawing, what reaches past the widget included. Use it in place of update().
    void updateDrawing();
    // Repaints the part of the drawing inside area (in this widget's coordinates, past rect() where
    // the drawing reaches): a frame that changes only part of it repaints no more.
    void updateDrawing(const QRect& area);
    // Call when drawingRect() changes for a reason other than a resize.
    void drawingRectChanged();
    // A drawing that repaints on every frame of an animation and is cheap to draw again (kept
    // layers placed, small shapes) is painted in bands of this many device rows (design/RowBands.h),
    // so that its repaints stay on the GUI thread; 0 paints it in one pass.
    void setRowBands(int rows) { m_rowBands = rows; }

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves, resizes, shows and hides of the widget or an ancestor move the pieces along.
    void follow(QEvent::Type type);
    void watchAncestors();
    void placePieces();
    static void retire(OverflowPiece* piece);

    std::vector<QPointer<QWidget>> m_watched;
    std::vector<QPointer<OverflowPiece>> m_pieces;
    bool m_placing { false };
    int m_rowBands { 0 };
};
