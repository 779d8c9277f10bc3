#pragma once

#include "design/OverflowingWidget.h"
#include "design/PlayfulHoverMotion.h"

#include <QColor>
#include <functional>
#include <optional>

class AnimationDriver;

// A symbol that breathes or sways while active, endlessly, and rests the moment it is not. Every
// appearance and every change of the flag starts over from rest (see HoverRestartState). The scale
// and the turn are drawn, not laid out: the icon keeps its square and may draw past it.
class GenericHoverIcon final : public OverflowingWidget {
    Q_OBJECT
public:
    GenericHoverIcon(bool isActive, PlayfulHoverAnimationSpec spec, QString systemName, SymbolFont font,
        QColor foreground, std::optional<double> frameWidth, QWidget* parent = nullptr);

    void setActive(bool isActive);
    bool isActive() const { return m_state.isActive(); }
    // Read as it paints, in place of the colour it was built with, so that a colour can ease.
    void setColorSource(std::function<QColor()> source);
    QColor foreground() const;
    int generation() const { return m_state.generation(); }
    PlayfulHoverAnimationSpec spec() const { return m_spec; }
    QString systemName() const { return m_systemName; }

    // The drawn scale and rotation (degrees) now.
    double scale() const;
    double rotation() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QRectF drawingRect() const override;

    // Draws a symbol of the font's size centred at center, scaled and turned about its centre.
    static void paintSymbol(QPainter& painter, const QString& name, const QPointF& center, const SymbolFont& font,
        const QColor& color, double scale = 1.0, double rotationDegrees = 0.0);

    // How far from its centre a symbol of this side reaches when scaled and turned.
    static double symbolReach(double side, double scale, double rotationDegrees);

protected:
    void paintDrawing(QPainter& painter) override;
    void showEvent(QShowEvent* event) override;

private:
    double progress() const;
    double now() const;

    PlayfulHoverAnimationSpec m_spec;
    QString m_systemName;
    SymbolFont m_font;
    QColor m_foreground;
    std::function<QColor()> m_colorSource;
    std::optional<double> m_frameWidth;
    HoverRestartState m_state;
    bool m_pendingActive { false };
    AnimationDriver* m_driver { nullptr };
};
