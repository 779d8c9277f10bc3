#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QTextLayout;

// Text exactly as given, never read as markup: titles, messages and app names can come from other
// programs. Either wraps onto as many lines as it needs (its height follows its width and is never
// compressed) or stays on one line and is cut off at its end.
class PromptText final : public QWidget {
    Q_OBJECT
public:
    enum class Lines { wrap, single };

    PromptText(const QString& text, const QFont& font, const QColor& color, Lines lines = Lines::wrap,
        QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Extra space between wrapped lines, in points.
    void setLineSpacing(double spacing);
    void setAlignment(Qt::Alignment alignment);

    // The text as drawn: cut off with an ellipsis when a single line does not fit.
    QString displayedText() const;
    // Height of the wrapped text at a width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return m_lines == Lines::wrap; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out at a width; returns the height used.
    double layoutHeight(double width, QTextLayout* layout) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    Lines m_lines { Lines::wrap };
    double m_lineSpacing { 0 };
    Qt::Alignment m_alignment { Qt::AlignLeft };
};
