/*
 * Builds the small silhouette of a mood as a list of pieces, each a path with an optional fill and
 * stroke, placed by fractions of the motif's size and coloured from the mood's tokens. pieces()
 * picks one builder by mood, and that builder appends its shapes in drawing order; sunrise and
 * mist get an empty list. paint() walks the list, filling and then stroking each piece, inside a
 * saved painter state so the caller's pen, brush and hints return afterwards. Most colours are
 * backgroundBottom at reduced opacity, so the shapes take the backdrop's own lower colour.
 */
#include "design/FocusMoodMotif.h"

#include "design/Palette.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A fill-only piece: no stroke colour and zero width, so paint() skips its stroke branch.
MotifPiece filled(QPainterPath path, const QColor& color)
{
    return MotifPiece { std::move(path), color, std::nullopt, 0, Qt::FlatCap };
}

QPainterPath ellipse(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

// An isosceles triangle from the apex down to a level base at baseY, spreading halfWidth to each
// side.
QPainterPath triangle(QPointF apex, double baseY, double halfWidth)
{
    QPainterPath path;
    path.moveTo(apex);
    path.lineTo(apex.x() + halfWidth, baseY);
    path.lineTo(apex.x() - halfWidth, baseY);
    path.closeSubpath();
    return path;
}

void crescent(std::vector<MotifPiece>& pieces, const FocusMoodTokens& tokens, const QSizeF& size)
{
    const QPointF c(0.6 * size.width(), 0.13 * size.height());
    // For a 400×300 size the radius is 0.038 × 300 = 11.4.
    const double r = FocusMoodMotif::moonRadius(size);
    const QPainterPath disk = ellipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    // The cut has radius 0.85r and is centred 0.3r right and 0.2r up, reaching past the disk's
    // upper right edge; subtracting it leaves a crescent thick on the lower left.
    const QPainterPath cut = ellipse(QRectF(c.x() - 0.55 * r, c.y() - 1.05 * r, 1.7 * r, 1.7 * r));
    pieces.push_back(MotifPiece {
        disk.subtracted(cut), QColor::fromRgbF(1, 1, 1, 0.72f), withOpacity(tokens.glow, 0.45), 0.4, Qt::FlatCap });
}

void trees(std::vector<MotifPiece>& pieces, const FocusMoodTokens& tokens, const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    const QColor& bottom = tokens.backgroundBottom;
    // Each tree has three tiers rising from this ground line; upper tiers are narrower and more
    // opaque.
    const double ground = 0.96 * h;
    struct Tree {
        double x;
        double scale;
    };
    for (const Tree tree : { Tree { 0.12 * w, 0.85 }, Tree { 0.82 * w, 1.0 }, Tree { 0.52 * w, 0.6 } }) {
        const double x = tree.x;
        const double th = 0.11 * h * tree.scale;
        const double tw = 0.065 * w * tree.scale;
        // Each higher tier's base moves up by 0.19 of the tree height: with h = 300 and scale 1,
        // th = 33 and the bases sit at 288, 281.73 and 275.46, and the apexes at 255, 252.36 and
        // 249.72.
        const double y1 = ground - 0.19 * th;
        const double y2 = ground - 0.38 * th;
        pieces.push_back(filled(triangle({ x, ground - th }, ground, 0.5 * tw), withOpacity(bottom, 0.72 * 0.38)));
        pieces.push_back(filled(triangle({ x, y1 - 0.89 * th }, y1, 0.455 * tw), withOpacity(bottom, 0.72 * 0.46)));
        pieces.push_back(filled(triangle({ x, y2 - 0.78 * th }, y2, 0.41 * tw), withOpacity(bottom, 0.72 * 0.54)));
        QPainterPath trunk;
        // The trunk starts 0.08 th above the ground and runs 0.22 th, so it reaches 0.14 th below
        // the ground line.
        trunk.addRect(QRectF(x - 0.06 * tw, ground - 0.08 * th, 0.12 * tw, 0.22 * th));
        pieces.push_back(filled(trunk, withOpacity(bottom, 0.72 * 0.5)));
    }

    const QPointF p0(0.92 * w, 0.04 * h);
    const QPointF p1(0.72 * w, 0.18 * h);
    const QPointF control(0.88 * w, 0.14 * h);
    QPainterPath twig;
    twig.moveTo(p0);
    twig.quadTo(control, p1);
    pieces.push_back(MotifPiece { twig, std::nullopt, withOpacity(bottom, 0.48), 1.2, Qt::RoundCap });
    // Five leaves sit on the quadratic curve at t = 0.25 to 0.8, found with the Bézier formula.
    // Each is a fixed 10×5 ellipse, turned about its point on the curve from −20° to +52° in 18°
    // steps.
    for (int i = 0; i < 5; ++i) {
        const double t = 0.25 + 0.1375 * i;
        const QPointF b = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * control + t * t * p1;
        QTransform rotation;
        rotation.translate(b.x(), b.y());
        rotation.rotate(-20.0 + 18.0 * i);
        rotation.translate(-b.x(), -b.y());
        pieces.push_back(
            filled(rotation.map(ellipse(QRectF(b.x() - 5, b.y() - 2, 10, 5))), withOpacity(bottom, 0.48 * 0.85)));
    }
}

void lavender(std::vector<MotifPiece>& pieces, const FocusMoodTokens& tokens, const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    const QColor& bottom = tokens.backgroundBottom;
    const double ground = 0.94 * h;
    // Five stems run from 6 % to 20 % of the width, with heights from 14 % to 22 % of the height.
    for (int i = 0; i < 5; ++i) {
        const double t = 0.25 * i;
        const double b = 0.06 * w + 0.14 * w * t;
        const double stemHeight = (0.14 + 0.08 * t) * h;
        const QPointF root(b, ground);
        // The tip leans by 3·sin(2.2t), between 0 and about 2.4 to the right.
        const QPointF tip(b + 3 * std::sin(2.2 * t), ground - stemHeight);
        QPainterPath stem;
        stem.moveTo(root);
        stem.quadTo(QPointF(b + 5 - 3 * t, ground - 0.55 * stemHeight), tip);
        pieces.push_back(MotifPiece { stem, std::nullopt, withOpacity(bottom, 0.48 * 0.55), 0.7, Qt::RoundCap });

        const double d = 1.8 + 0.6 * t;
        struct Bud {
            double along;
            double opacity;
        };
        for (const Bud bud : { Bud { 0.5625, 0.35 }, Bud { 0.675, 0.39 }, Bud { 0.7875, 0.43 } }) {
            // Buds go on the straight line from root to tip, not on the curved stem, at 56.25 %,
            // 67.5 % and 78.75 % of the way.
            const QPointF p = root + bud.along * (tip - root);
            pieces.push_back(filled(
                ellipse(QRectF(p.x() - d, p.y() - 1.2 * d, 2 * d, 2.2 * d)), withOpacity(bottom, 0.72 * bud.opacity)));
        }
    }
}

void stones(std::vector<MotifPiece>& pieces, const FocusMoodTokens& tokens, const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    const QColor& bottom = tokens.backgroundBottom;
    const double cx = 0.16 * w;
    const std::array<double, 3> widths { 0.11 * w, 0.085 * w, 0.065 * w };
    const std::array<double, 3> opacities { 0.42, 0.48, 0.54 };
    double cy = 0.84 * h;
    for (size_t k = 0; k < widths.size(); ++k) {
        const double s = widths[k];
        const double t = 0.28 * s;
        // cy drops before each stone, so even the first is raised, by 0.75 of its own thickness.
        // With w = 400, the first stone is 44 wide and 12.32 thick, and its centre rises 9.24. The
        // stones overlap because each step is less than a full thickness.
        cy -= 0.75 * t;
        pieces.push_back(MotifPiece { ellipse(QRectF(cx - s / 2, cy - t / 2, s, t)),
            withOpacity(bottom, 0.72 * opacities[k]), withOpacity(tokens.glow, 0.08), 0.5, Qt::FlatCap });
    }
    // A lone pebble at the lower right, apart from the stack.
    pieces.push_back(
        filled(ellipse(QRectF(0.78 * w, 0.86 * h, 0.04 * w, 0.018 * w)), withOpacity(bottom, 0.72 * 0.38)));
}

}

double FocusMoodMotif::moonRadius(const QSizeF& size)
{
    return 0.038 * std::min(size.width(), size.height());
}

std::vector<MotifPiece> FocusMoodMotif::pieces() const
{
    std::vector<MotifPiece> result;
    // Every mood is listed. For sunrise and mist the list stays empty, so paint() draws nothing.
    switch (mood) {
    case FocusMood::moonlight:
        crescent(result, tokens, size);
        break;
    case FocusMood::forest:
        trees(result, tokens, size);
        break;
    case FocusMood::lavender:
        lavender(result, tokens, size);
        break;
    case FocusMood::zen:
        stones(result, tokens, size);
        break;
    case FocusMood::sunrise:
    case FocusMood::mist:
        break;
    }
    return result;
}

void FocusMoodMotif::paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pieces are rebuilt on every paint from the current mood, tokens and size.
    for (const MotifPiece& piece : pieces()) {
        if (piece.fill) {
            // NoPen keeps the fill from gaining an outline; a stroke comes only from the stroke
            // branch, drawn over the fill.
            painter.setPen(Qt::NoPen);
            painter.setBrush(*piece.fill);
            painter.drawPath(piece.path);
        }
        if (piece.stroke) {
            QPen pen(*piece.stroke, piece.strokeWidth, Qt::SolidLine, piece.cap, Qt::MiterJoin);
            pen.setMiterLimit(5); // ten line widths measured across the join
            painter.setPen(pen);
            // With NoBrush the stroke pass does not fill the shape a second time.
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(piece.path);
        }
    }
    painter.restore();
}
