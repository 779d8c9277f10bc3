#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <memory>

class QTextLayout;

// Plain text with extra room between its lines, wrapped at word boundaries to the width it gets.
// "\n" breaks a line. Screen readers read the whole text.
class LineSpacedText final : public QWidget {
    Q_OBJECT
public:
    LineSpacedText(
        QString text, QFont font, QColor color, double lineSpacing, Qt::Alignment alignment, QWidget* parent = nullptr);
    ~LineSpacedText() override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    // The number of lines at the current width.
    int lineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out at the width and returns the height used and the widest line.
    QSizeF layOut(QTextLayout& layout, double width) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    double m_lineSpacing { 0 };
    Qt::Alignment m_alignment;
    std::unique_ptr<QTextLayout> m_painted;
    int m_paintedWidth { -1 };
};
