#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <optional>

class QPainter;
class QRectF;

// Text whose digits all take one width, so that a number that changes every second or with every
// update (a countdown, a total) keeps its place. When the font's own figures already share one advance
// they are drawn as the font shapes them; otherwise every digit is centred in a cell as wide as the
// font's widest digit. Qt 6.4 cannot switch a font's "tnum" feature on, so a font whose default figures
// are proportional always takes the cells.
class TabularFigures {
public:
    explicit TabularFigures(const QFont& font);

    // Whether the font's default figures share one advance, so that no cells are needed.
    bool fontFiguresAreTabular() const { return m_fontFiguresAreTabular; }
    double digitAdvance() const { return m_digitAdvance; }

    // The horizontal advance of the whole text as draw() places it.
    double advance(const QString& text) const;
    // One line of text in the painter's pen, placed in rect by a horizontal (left, right or centre,
    // already resolved for the layout direction) and a vertical alignment.
    void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text) const;

private:
    QFont m_font;
    double m_digitAdvance { 0 };
    bool m_fontFiguresAreTabular { true };
};

// A one-line, plain-text label drawn with TabularFigures: its font, palette, alignment and text are a
// QLabel's own, so it stands wherever a label did.
class TabularFiguresLabel final : public QLabel {
    Q_OBJECT
public:
    explicit TabularFiguresLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TabularFigures& figures() const;

    mutable std::optional<TabularFigures> m_figures;
    mutable QFont m_figuresFont;
};
