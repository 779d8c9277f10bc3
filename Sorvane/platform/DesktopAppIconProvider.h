#pragma once

#include "design/MonitoredAppIconProvider.h"
#include "services/AppCatalogQueue.h"

#include <QHash>
#include <QObject>
#include <memory>
#include <vector>

class DesktopAppCatalogBackend;

// Application icons from the desktop entries, loaded on the app catalog's worker thread. Found icons go
// into the icon cache (64 icons, least recently used first out); an identifier whose application has
// no icon of its own is remembered on the worker and never looked up again during the run. GUI thread
// only.
class DesktopAppIconProvider final : public QObject, public MonitoredAppIconProvider {
    Q_OBJECT
public:
    // The queue must outlive the provider; the backend is used and released on the queue's thread.
    DesktopAppIconProvider(AppCatalogQueue& queue, std::shared_ptr<DesktopAppCatalogBackend> backend,
        MonitoredAppIconCache& cache = MonitoredAppIconCache::shared(), QObject* parent = nullptr);
    ~DesktopAppIconProvider() override;

    // A cached icon, and none for an identifier with characters outside [A-Za-z0-9._-], are handed over
    // before this returns; everything else after the worker's answer. Requests for an identifier
    // already being loaded share that load.
    void image(const QString& bundleIdentifier, Completion completion) override;

private:
    struct Worker;

    void finish(const QString& bundleIdentifier, const std::optional<QImage>& icon);

    AppCatalogQueue& m_queue;
    MonitoredAppIconCache& m_cache;
    std::shared_ptr<Worker> m_worker;
    std::shared_ptr<AppCatalogQueue::ReplyTarget> m_replies;
    QHash<QString, std::vector<Completion>> m_pending;
};
