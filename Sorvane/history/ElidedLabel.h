#pragma once

#include <QLabel>

// One line that gives way first when its row is too narrow: it shrinks to nothing and elides at
// the tail, showing the full text as its tooltip.
class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
