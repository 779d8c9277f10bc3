#pragma once

#include <QWidget>

class QVBoxLayout;

// The content of a sheet: the feedback form, the donation list, the thank-you note. It draws the
// sheet background (rounded when it sits over a page, filling a window of its own) and asks its
// presenter to close it; the presenter decides what closing means.
class SheetContent : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 12;

    explicit SheetContent(QWidget* parent = nullptr);

    // In a window of its own the background fills the window, without corners or border.
    void setFillsWindow(bool fills);

    // As tall as its layout wants at a width; sheets have a fixed width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void dismissRequested();

protected:
    // Fixes the sheet's width and gives it its column: padded 24, 20 between parts.
    QVBoxLayout* makeColumn(int width);
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_fillsWindow { false };
};
