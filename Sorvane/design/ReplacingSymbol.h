#pragma once

#include "design/Animation.h"
#include "design/SymbolCatalog.h"

#include <QColor>
#include <QString>
#include <QWidget>

// A symbol that a new one either replaces at once or with the replace effect: over 0.6 s the old
// symbol shrinks and fades out while the new one grows and fades in.
class ReplacingSymbol : public QWidget {
    Q_OBJECT
public:
    static constexpr double replaceDuration = 0.6;

    ReplacingSymbol(double pointSize, SymbolWeight weight, QWidget* parent = nullptr);

    // The symbol shown once any replacement is over.
    QString name() const { return m_name; }
    void setName(const QString& name, bool animated);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    bool isReplacing() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintSymbol(QPainter& painter, const QString& name, double presence);

    double m_pointSize { 0 };
    SymbolWeight m_weight { SymbolWeight::regular };
    QColor m_color;
    QString m_name;
    QString m_previousName;
    // 0 shows the previous symbol, 1 the current one.
    AnimatedValue m_progress { 1.0 };
    AnimationDriver* m_driver { nullptr };
};
