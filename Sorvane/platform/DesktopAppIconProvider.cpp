/*
 * Serves application icons on the GUI thread and loads missing ones on the catalog queue's worker.
 * A request is answered from the shared cache when possible; otherwise its completion joins a
 * per-identifier pending list, and only the first request submits a worker task. The task's result
 * is posted back through m_replies to finish, which caches the icon and runs every waiting
 * completion.
 */
#include "platform/DesktopAppIconProvider.h"

#include "platform/DesktopAppCatalogBackend.h"
#include "sensing/BundleIdentifier.h"
#include "services/InstalledAppCatalog.h"

#include <QSet>

// Touched only on the worker thread.
struct DesktopAppIconProvider::Worker {
    std::shared_ptr<DesktopAppCatalogBackend> backend;
    // Identifiers for which every candidate failed; later requests return none without touching
    // files. Entries are only added.
    QSet<QString> withoutIcon;

    std::optional<QImage> loadIcon(const QString& bundleIdentifier)
    {
        if (withoutIcon.contains(bundleIdentifier))
            return std::nullopt;
        // Tries each candidate identifier in turn, and the first decoded icon wins.
        for (const QString& candidate : InstalledAppCatalog::candidateBundleIdentifiers(bundleIdentifier)) {
            if (std::optional<QImage> icon = backend->loadIcon(candidate))
                return icon;
        }
        withoutIcon.insert(bundleIdentifier);
        return std::nullopt;
    }
};

DesktopAppIconProvider::DesktopAppIconProvider(AppCatalogQueue& queue,
    std::shared_ptr<DesktopAppCatalogBackend> backend, MonitoredAppIconCache& cache, QObject* parent)
    : QObject(parent)
    , m_queue(queue)
    , m_cache(cache)
    , m_worker(std::make_shared<Worker>())
    , m_replies(std::make_shared<AppCatalogQueue::ReplyTarget>(this))
{
    m_worker->backend = std::move(backend);
}

DesktopAppIconProvider::~DesktopAppIconProvider()
{
    // The reply target is detached before the worker is handed to the queue to be released.
    m_replies->detach();
    m_queue.release(std::move(m_worker));
}

void DesktopAppIconProvider::image(const QString& bundleIdentifier, Completion completion)
{
    // A cached icon is delivered at once, before the identifier is checked.
    if (std::optional<QImage> cached = m_cache.image(bundleIdentifier)) {
        if (completion)
            completion(std::move(cached));
        return;
    }
    if (!BundleIdentifier::isAcceptable(bundleIdentifier)) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    // A request for an identifier already in flight only adds its completion, so each identifier
    // has at most one task queued.
    auto pending = m_pending.find(bundleIdentifier);
    if (pending != m_pending.end()) {
        pending->push_back(std::move(completion));
        return;
    }
    m_pending[bundleIdentifier].push_back(std::move(completion));
    // The worker and the reply target are captured by shared pointer, so both stay alive for a
    // task that runs late.
    m_queue.submit([worker = m_worker, replies = m_replies, bundleIdentifier, this] {
        std::optional<QImage> icon = worker->loadIcon(bundleIdentifier);
        // The result is sent back through the reply target rather than handled on the worker.
        replies->post([this, bundleIdentifier, icon = std::move(icon)] { finish(bundleIdentifier, icon); });
    });
}

void DesktopAppIconProvider::finish(const QString& bundleIdentifier, const std::optional<QImage>& icon)
{
    if (icon)
        m_cache.insert(bundleIdentifier, *icon);
    // Taking the list clears the pending state, so a later request for the identifier starts a new
    // lookup.
    const std::vector<Completion> completions = m_pending.take(bundleIdentifier);
    for (const Completion& completion : completions) {
        if (completion)
            completion(icon);
    }
}
