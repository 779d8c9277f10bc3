#pragma once

#include "model/RecoveryType.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

// Stroke weights of the symbols, lightest to heaviest.
enum class SymbolWeight {
    ultraLight,
    thin,
    light,
    regular,
    medium,
    semibold,
    bold,
    heavy,
    black,
};

// Every symbol the program shows, by the names the views use ("figure.walk", "drop.fill"), each
// drawn from a vector icon shipped in the resources. Symbols are monochrome: they render in one
// colour at any size, outlined ones at any weight.
class SymbolCatalog {
public:
    // The known names, in a stable order.
    static const QStringList& names();
    static bool contains(const QString& name);
    // The resource behind a name (":/symbols/..."); empty when the name is unknown.
    static QString resourcePath(const QString& name);

    // Stroke width of outlined symbols at the weight, in units of the 24-unit icon grid.
    static double strokeWidth(SymbolWeight weight);

    // The symbol in color, square, pointSize on each side, at the device pixel ratio (which the
    // image carries). A null image when the name is unknown or cannot be rendered.
    static QImage image(
        const QString& name, double pointSize, SymbolWeight weight, const QColor& color, double devicePixelRatio);

    // Paints the symbol centred in rect, as large as its shorter side, sharp at the painter's
    // scale. Returns false (and paints nothing) for an unknown name.
    static bool paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color,
        SymbolWeight weight = SymbolWeight::regular);
};

// The symbol of a recovery type wherever a break type is listed or shown ("figure.walk",
// "lungs.fill", ...). The status item shows "wind" for breathe instead; that choice is its own.
QString symbolName(RecoveryType type);

// A symbol as a widget: pointSize square, in a colour, for labels built from widgets.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& name, double pointSize, const QColor& color, SymbolWeight weight = SymbolWeight::regular,
        QWidget* parent = nullptr);

    void setName(const QString& name);
    void setColor(const QColor& color);
    QString name() const { return m_name; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    double m_pointSize { 0 };
    QColor m_color;
    SymbolWeight m_weight { SymbolWeight::regular };
};
