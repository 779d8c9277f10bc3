#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class MonitoredAppIconProvider;

// The icon of an application, given only its bundle identifier, as a square with continuous rounded
// corners. Installed applications show their own icon, found off the GUI thread by the icon
// provider; an application that is not installed may show a picture shipped with the program; any
// other shows a neutral placeholder. Painting never waits: the placeholder shows until the icon
// arrives, and a result for an identifier the view no longer shows is dropped.
class MonitoredAppIconView final : public QWidget {
    Q_OBJECT
public:
    // provider defaults to MonitoredAppIconProvider::shared(); without one only the cache and the
    // shipped pictures are used.
    MonitoredAppIconView(QString bundleIdentifier, double size, double cornerRadius,
        MonitoredAppIconProvider* provider = nullptr, QWidget* parent = nullptr);

    QString bundleIdentifier() const { return m_bundleIdentifier; }
    // Clears the picture at once and looks the new identifier up.
    void setBundleIdentifier(const QString& bundleIdentifier);

    double iconSize() const { return m_size; }
    double cornerRadius() const { return m_cornerRadius; }
    const std::optional<QImage>& resolvedImage() const { return m_resolvedImage; }
    const std::optional<QString>& resolvedAssetName() const { return m_resolvedAssetName; }
    bool showsPlaceholder() const { return !m_resolvedImage && !m_resolvedAssetName; }
    double placeholderSymbolSize() const { return 0.5 * m_size; }

    // The cached icon at once, else an asynchronous lookup. Runs when the view comes on screen and
    // when its identifier changes.
    void loadIcon();

    // "app-icon-" and the identifier with every "." replaced by "_". Only identifiers made of
    // [A-Za-z0-9._-] have one: identifiers come from other programs and never reach a resource path
    // otherwise.
    static std::optional<QString> assetName(const QString& bundleIdentifier);
    // Where shipped pictures live among the program's resources.
    static QString assetPath(const QString& assetName);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void resolveWithoutIcon(const QString& requested);

    QString m_bundleIdentifier;
    double m_size { 0 };
    double m_cornerRadius { 0 };
    MonitoredAppIconProvider* m_provider { nullptr };
    std::optional<QImage> m_resolvedImage;
    std::optional<QString> m_resolvedAssetName;
};
