#pragma once

#include <QHash>
#include <QIconEngine>
#include <QPixmap>
#include <QString>

// The tray icon's symbol, rendered at whatever size the tray asks for from the status-symbol bitmap
// cache and toned so it reads on light and dark panels alike: a light glyph on a soft dark rim.
// Each size is toned once.
class StatusSymbolIconEngine final : public QIconEngine {
public:
    explicit StatusSymbolIconEngine(QString symbolName);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

    // The toned symbol, `pixels` square; a transparent pixmap when the symbol cannot be rendered.
    static QImage tonedImage(const QString& symbolName, int pixels);

private:
    QString m_symbolName;
    QHash<int, QPixmap> m_pixmaps;
};
