#pragma once

#include <QCache>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

// Header-only so that the platform layer, which finds icons through the desktop's icon theme, can
// implement it without linking the views.

// Application icons by bundle identifier, found off the GUI thread and handed back on it.
class MonitoredAppIconProvider {
public:
    using Completion = std::function<void(std::optional<QImage>)>;

    virtual ~MonitoredAppIconProvider() = default;

    // Calls completion on the GUI thread, once, with the icon or with none when the application has
    // no icon of its own. Never fails. An implementation stores what it finds in
    // MonitoredAppIconCache::shared() under the requested identifier.
    virtual void image(const QString& bundleIdentifier, Completion completion) = 0;

    // The provider views use when given none. Not owned; null until the application installs one.
    static MonitoredAppIconProvider* shared() { return sharedSlot(); }
    static void setShared(MonitoredAppIconProvider* provider) { sharedSlot() = provider; }

private:
    static MonitoredAppIconProvider*& sharedSlot()
    {
        static MonitoredAppIconProvider* provider = nullptr;
        return provider;
    }
};

// The process-wide in-memory icon cache, read synchronously by views. Holds at most 64 icons; the
// least recently used go first. GUI thread only.
class MonitoredAppIconCache {
public:
    static constexpr int countLimit = 64;

    static MonitoredAppIconCache& shared()
    {
        static MonitoredAppIconCache cache;
        return cache;
    }

    std::optional<QImage> image(const QString& bundleIdentifier) const
    {
        if (const QImage* found = m_cache.object(bundleIdentifier))
            return *found;
        return std::nullopt;
    }

    void insert(const QString& bundleIdentifier, const QImage& image)
    {
        m_cache.insert(bundleIdentifier, new QImage(image));
    }

    void clear() { m_cache.clear(); }
    int count() const { return int(m_cache.count()); }

private:
    QCache<QString, QImage> m_cache { countLimit };
};
