#pragma once

#include "services/AppCatalogQueue.h"
#include "services/InstalledAppChecking.h"

#include <QHash>
#include <QObject>
#include <memory>
#include <utility>

class InstalledAppLookup;

// Whether the monitored apps are installed. Lookups run on the app catalog's worker thread, and every
// answer is remembered there for the rest of the run: an application installed or removed later keeps
// its first answer until the program starts again. Completions run on the GUI thread, which is the only
// thread that may call in.
class InstalledAppCatalog final : public QObject, public InstalledAppChecking {
    Q_OBJECT
public:
    // The queue must outlive the catalog; the lookup is used and released on the queue's thread.
    InstalledAppCatalog(AppCatalogQueue& queue, std::shared_ptr<InstalledAppLookup> lookup, QObject* parent = nullptr);
    ~InstalledAppCatalog() override;

    // True when the application or one of its alternates is installed. An identifier with characters
    // outside [A-Za-z0-9._-] is never installed.
    void isInstalled(const QString& bundleIdentifier, std::function<void(bool)> completion) override;
    // Checks the identifiers one after another, each after the previous answer came back; an empty list
    // completes at once.
    void prefetchInstalledStatus(const QStringList& bundleIdentifiers, std::function<void()> completion) override;

    // Applications published under another identifier too, in lookup order. Keys match exactly and the
    // table is not applied in reverse.
    static const QList<std::pair<QString, QString>>& alternateBundleIdentifiers();
    // The identifier followed by its alternates.
    static QStringList candidateBundleIdentifiers(const QString& bundleIdentifier);

private:
    struct Worker;

    void prefetchNext(QStringList remaining, std::function<void()> completion);

    AppCatalogQueue& m_queue;
    std::shared_ptr<Worker> m_worker;
    std::shared_ptr<AppCatalogQueue::ReplyTarget> m_replies;
    QHash<quint64, std::function<void(bool)>> m_pending;
    quint64 m_nextRequest { 0 };
};
