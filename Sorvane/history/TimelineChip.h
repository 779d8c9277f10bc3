#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A small capsule with an optional symbol and one line of text that is never shortened: the
// reflection chips ("felt better") and the badges ("Longest this week") of the timeline rows.
class TimelineChip final : public QWidget {
    Q_OBJECT
public:
    // fillOpacity is the share of color behind the text.
    TimelineChip(
        const QString& symbol, const QString& text, const QColor& color, double fillOpacity, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QString symbol() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_text;
    QColor m_color;
    double m_fillOpacity { 0 };
};
