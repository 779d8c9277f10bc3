/*
 * Merges reload requests into a single queued call of the load function. The owner's load calls
 * loading(), which clears the waiting flag so the next request queues a new call.
 */
#include "history/QueuedReload.h"

#include <QMetaObject>

QueuedReload::QueuedReload(QObject* owner, std::function<void()> load)
    : m_owner(owner)
    , m_load(std::move(load))
{
}

void QueuedReload::setRefreshToken(int token)
{
    if (m_refreshToken == token)
        return;
    m_refreshToken = token;
    request();
}

void QueuedReload::shown()
{
    if (!m_loadedOnce)
        request();
}

void QueuedReload::request()
{
    if (m_queued)
        return;
    m_queued = true;
    // The owner is the context of the queued call, so the call is dropped if the owner is
    // destroyed first.
    QMetaObject::invokeMethod(
        m_owner,
        [this] {
            // Checked again when the call runs: if the owner loaded directly in between, loading()
            // has cleared the flag and this call does nothing.
            if (m_queued)
                m_load();
        },
        Qt::QueuedConnection);
}

void QueuedReload::loading()
{
    m_queued = false;
    m_loadedOnce = true;
}
