/*
 * Forwards the observer to SessionNotices, making a default one when none is passed, and forwards
 * local input monitoring to a LocalInputFilter it owns.
 */
#include "platform/LocalSensingBackend.h"

#include "platform/SessionNotices.h"

LocalSensingBackend::LocalSensingBackend(std::unique_ptr<SessionNotices> notices)
    : m_notices(notices ? std::move(notices) : std::make_unique<SessionNotices>())
{
}

LocalSensingBackend::~LocalSensingBackend() = default;

void LocalSensingBackend::setObserver(SensingObserver* observer)
{
    m_notices->setObserver(observer);
}

void LocalSensingBackend::installLocalInputMonitor(LocalInputHandler handler)
{
    m_localInput.install(std::move(handler));
}

void LocalSensingBackend::removeLocalInputMonitor()
{
    m_localInput.remove();
}
