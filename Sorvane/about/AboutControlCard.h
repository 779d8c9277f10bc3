#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// A small card on what the user controls: an accent symbol, a title and a detail that wraps and
// grows downwards. At least 110 pt high, so cards side by side start their texts on one line.
class AboutControlCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumCardHeight = 110;

    struct Content {
        QString symbol;
        QString title;
        QString detail;
    };

    AboutControlCard(const QString& symbol, const QString& title, const QString& detail, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QString title() const { return m_title; }

    // Sensitivity, Monitored apps, Voice, Recovery menu: the four cards the About page shows.
    static const QList<Content>& aboutCards();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_title;
};
