/*
 * Resolves an application icon in three steps. It checks the shared in-memory cache synchronously,
 * then asks the provider asynchronously. When the provider has no icon, or there is no provider,
 * it falls back to a shipped resource picture named by assetName. Each step records its result in
 * either m_resolvedImage or m_resolvedAssetName and clears the other. paintEvent draws whichever
 * is set, or the placeholder when neither is.
 */
#include "design/MonitoredAppIconView.h"

#include "design/MonitoredAppIconProvider.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"

#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <cmath>

MonitoredAppIconView::MonitoredAppIconView(
    QString bundleIdentifier, double size, double cornerRadius, MonitoredAppIconProvider* provider, QWidget* parent)
    : QWidget(parent)
    , m_bundleIdentifier(std::move(bundleIdentifier))
    , m_size(size)
    , m_cornerRadius(cornerRadius)
    , m_provider(provider ? provider : MonitoredAppIconProvider::shared())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Fixed size policy and a starting size of the rounded-up side; for example, 31.5 gives 32 ×
    // 32.
    resize(sizeHint());
}

std::optional<QString> MonitoredAppIconView::assetName(const QString& bundleIdentifier)
{
    // The whole identifier must match and needs at least one character; for example, "a.b-c"
    // becomes "app-icon-a_b-c".
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (!allowed.match(bundleIdentifier).hasMatch())
        return std::nullopt;
    return QStringLiteral("app-icon-") + QString(bundleIdentifier).replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString MonitoredAppIconView::assetPath(const QString& assetName)
{
    return QStringLiteral(":/app-icons/%1.png").arg(assetName);
}

void MonitoredAppIconView::setBundleIdentifier(const QString& bundleIdentifier)
{
    if (bundleIdentifier == m_bundleIdentifier)
        return;
    m_bundleIdentifier = bundleIdentifier;
    // Both results are cleared first, so the placeholder shows while the new lookup runs.
    m_resolvedImage.reset();
    m_resolvedAssetName.reset();
    update();
    loadIcon();
}

void MonitoredAppIconView::loadIcon()
{
    if (const std::optional<QImage> cached = MonitoredAppIconCache::shared().image(m_bundleIdentifier)) {
        m_resolvedImage = *cached;
        m_resolvedAssetName.reset();
        update();
        return;
    }
    // Copied by value because the callback compares it with the view's identifier when the answer
    // arrives.
    const QString requested = m_bundleIdentifier;
    if (!m_provider) {
        resolveWithoutIcon(requested);
        return;
    }
    QPointer<MonitoredAppIconView> self(this);
    m_provider->image(requested, [self, requested](std::optional<QImage> image) {
        // A view that has gone, or moved on to another identifier, drops the answer.
        if (!self || self->m_bundleIdentifier != requested)
            return;
        if (image) {
            self->m_resolvedImage = std::move(*image);
            self->m_resolvedAssetName.reset();
            self->update();
        } else {
            self->resolveWithoutIcon(requested);
        }
    });
}

void MonitoredAppIconView::resolveWithoutIcon(const QString& requested)
{
    const std::optional<QString> name = assetName(requested);
    // With no valid name or no such resource, the earlier state is kept; after setBundleIdentifier
    // that state is the placeholder.
    if (!name || !QFile::exists(assetPath(*name)))
        return;
    m_resolvedAssetName = name;
    m_resolvedImage.reset();
    update();
}

QSize MonitoredAppIconView::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return { side, side };
}

void MonitoredAppIconView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Looks up again on every show, not only the first.
    loadIcon();
}

void MonitoredAppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centred in the widget, which may be larger than m_size.
    const QRectF square(QPointF((width() - m_size) / 2, (height() - m_size) / 2), QSizeF(m_size, m_size));
    const QPainterPath clip = continuousRoundedRect(square, m_cornerRadius);
    painter.setClipPath(clip);
    if (m_resolvedImage) {
        painter.drawImage(square, *m_resolvedImage);
        return;
    }
    if (m_resolvedAssetName) {
        // Loaded from resources anew on each paint; a failed load falls through to the
        // placeholder.
        const QImage asset(assetPath(*m_resolvedAssetName));
        if (!asset.isNull()) {
            painter.drawImage(square, asset);
            return;
        }
    }
    painter.fillPath(clip, QColor::fromRgbF(1, 1, 1, 0.05f));
    const double symbol = placeholderSymbolSize();
    SymbolCatalog::paint(painter, QStringLiteral("app.fill"),
        QRectF(square.center().x() - symbol / 2, square.center().y() - symbol / 2, symbol, symbol),
        QColor::fromRgbF(1, 1, 1, 0.40f));
}
