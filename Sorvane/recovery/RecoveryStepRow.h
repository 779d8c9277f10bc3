#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// One line of an exercise list: a small dot in the break's colour and the step text.
class RecoveryStepRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int dotSide = 5;

    RecoveryStepRow(const QString& text, const QColor& dotColor, QWidget* parent = nullptr);

    QString text() const;

private:
    QString m_text;
};
