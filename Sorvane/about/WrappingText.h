#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

class QTextLayout;

// Plain text that wraps at word boundaries and grows downwards to its full height, never cut off,
// with optional extra space between lines. Layouts ask it for its height at a given width.
class WrappingText final : public QWidget {
    Q_OBJECT
public:
    WrappingText(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor color() const;
    void setColor(const QColor& color);
    // A colour that moves with an animation: asked each time the text paints, in place of the set one.
    void setColorSource(std::function<QColor()> source);
    // Horizontal alignment of each line.
    void setAlignment(Qt::Alignment alignment);
    // Extra space added below every line but the last.
    void setLineSpacing(double extra);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lays the text out at the width; returns the height it takes.
    double layoutText(QTextLayout& layout, double width) const;

    QString m_text;
    QColor m_color;
    std::function<QColor()> m_colorSource;
    Qt::Alignment m_alignment { Qt::AlignLeft };
    double m_lineSpacing { 0 };
};
