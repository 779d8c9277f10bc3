#pragma once

#include <QColor>
#include <QWidget>

// A filled circle of a fixed side, optionally with a widget (a symbol) centred on it.
class FilledCircle final : public QWidget {
    Q_OBJECT
public:
    FilledCircle(int side, QColor fill, QWidget* parent = nullptr);

    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);
    // Takes ownership and centres it.
    void setCentre(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
};
