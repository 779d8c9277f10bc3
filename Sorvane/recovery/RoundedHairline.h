#pragma once

#include <QColor>
#include <QWidget>

// A hairline along the inside of a continuous rounded rectangle, laid over other content: it takes
// no clicks and paints nothing else.
class RoundedHairline final : public QWidget {
    Q_OBJECT
public:
    static constexpr double lineWidth = 0.5;

    RoundedHairline(double cornerRadius, const QColor& color, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_cornerRadius { 0 };
    QColor m_color;
};
