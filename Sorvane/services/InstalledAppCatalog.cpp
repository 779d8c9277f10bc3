/*
 * Answers installed-app questions asynchronously. isInstalled() stores the completion under a
 * request number and submits the lookup to the queue's worker. The worker's answer is posted back
 * through the reply target, which takes and runs that completion. The Worker's cache and lookup
 * are touched only on the worker thread, and prefetching chains these calls one identifier at a
 * time.
 */
#include "services/InstalledAppCatalog.h"

#include "sensing/BundleIdentifier.h"
#include "services/InstalledAppLookup.h"

// Touched only on the worker thread.
struct InstalledAppCatalog::Worker {
    std::shared_ptr<InstalledAppLookup> lookup;
    QHash<QString, bool> installedStatus;

    bool isInstalled(const QString& bundleIdentifier)
    {
        // A cached false is returned too, so a miss is never looked up again during the run.
        auto cached = installedStatus.constFind(bundleIdentifier);
        if (cached != installedStatus.constEnd())
            return *cached;
        bool installed = false;
        // Candidates are tried in order and the first hit ends the search, so an identifier with
        // one alternate costs at most two lookups.
        for (const QString& candidate : candidateBundleIdentifiers(bundleIdentifier)) {
            if (lookup->hasApplication(candidate)) {
                installed = true;
                break;
            }
        }
        // Remembered under the identifier asked for, not the alternate that matched.
        installedStatus.insert(bundleIdentifier, installed);
        return installed;
    }
};

InstalledAppCatalog::InstalledAppCatalog(
    AppCatalogQueue& queue, std::shared_ptr<InstalledAppLookup> lookup, QObject* parent)
    : QObject(parent)
    , m_queue(queue)
    , m_worker(std::make_shared<Worker>())
    , m_replies(std::make_shared<AppCatalogQueue::ReplyTarget>(this))
{
    m_worker->lookup = std::move(lookup);
}

InstalledAppCatalog::~InstalledAppCatalog()
{
    // Detached first, so replies still in flight find no target and never reach m_pending of a
    // destroyed catalog.
    m_replies->detach();
    // The worker is handed to the queue so that its last reference, and with it the lookup, is
    // dropped on the worker thread.
    m_queue.release(std::move(m_worker));
}

const QList<std::pair<QString, QString>>& InstalledAppCatalog::alternateBundleIdentifiers()
{
    static const QList<std::pair<QString, QString>> table {
        { QStringLiteral("com.codeium.windsurf"), QStringLiteral("com.exafunction.windsurf") },
        { QStringLiteral("com.bohemiancoding.sketch3"), QStringLiteral("com.sketch.Sketch") },
        { QStringLiteral("com.framerjs.Framer"), QStringLiteral("com.framer.Desktop") },
        { QStringLiteral("notion.id"), QStringLiteral("com.notion.id") },
        { QStringLiteral("md.obsidian"), QStringLiteral("com.obsidian.md") },
        { QStringLiteral("com.microsoft.teams2"), QStringLiteral("com.microsoft.teams") },
    };
    return table;
}

QStringList InstalledAppCatalog::candidateBundleIdentifiers(const QString& bundleIdentifier)
{
    // The identifier itself is always tried first; a key listed more than once adds each of its
    // alternates in table order.
    QStringList candidates { bundleIdentifier };
    for (const auto& [key, alternate] : alternateBundleIdentifiers()) {
        if (key == bundleIdentifier)
            candidates << alternate;
    }
    return candidates;
}

void InstalledAppCatalog::isInstalled(const QString& bundleIdentifier, std::function<void(bool)> completion)
{
    // Each call gets its own number, so two questions about the same identifier keep separate
    // completions.
    const quint64 request = m_nextRequest++;
    m_pending.insert(request, std::move(completion));
    // Checked on the GUI thread. A rejected identifier still goes through the queue, so its false
    // arrives later like any other answer, and the short-circuit below keeps it out of the cache
    // and the lookup.
    const bool acceptable = BundleIdentifier::isAcceptable(bundleIdentifier);
    m_queue.submit([worker = m_worker, replies = m_replies, bundleIdentifier, acceptable, request, this] {
        const bool installed = acceptable && worker->isInstalled(bundleIdentifier);
        // The reply runs only while this catalog exists: the target drops it once detached.
        replies->post([this, request, installed] {
            // take() removes the entry, so each completion runs at most once, and an empty
            // function is skipped.
            std::function<void(bool)> done = m_pending.take(request);
            if (done)
                done(installed);
        });
    });
}

void InstalledAppCatalog::prefetchInstalledStatus(
    const QStringList& bundleIdentifiers, std::function<void()> completion)
{
    prefetchNext(bundleIdentifiers, std::move(completion));
}

void InstalledAppCatalog::prefetchNext(QStringList remaining, std::function<void()> completion)
{
    if (remaining.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    const QString next = remaining.takeFirst();
    // The next identifier is asked only from inside the previous completion, so the requests never
    // overlap. The answer itself is dropped, because the point is only to fill the worker's cache.
    isInstalled(next, [this, remaining = std::move(remaining), completion = std::move(completion)](bool) mutable {
        prefetchNext(std::move(remaining), std::move(completion));
    });
}
