/*
 * Queues login-item changes. setEnabled() records the wish in the defaults at once and appends a
 * request. scheduleNext() keeps at most one queued call to applyNext() in flight, and applyNext()
 * applies the oldest request through apply() and then schedules the next. apply() compares each
 * request with the login item's own status.
 */
#include "services/LaunchAtLoginService.h"

#include "model/Logging.h"
#include "model/UserDefaults.h"
#include "services/LoginItemService.h"

LaunchAtLoginService::LaunchAtLoginService(
    LoginItemService& loginItem, UserDefaults& defaults, QString defaultsKey, QObject* parent)
    : QObject(parent)
    , m_loginItem(loginItem)
    , m_defaults(defaults)
    , m_defaultsKey(std::move(defaultsKey))
{
}

LaunchAtLoginService::~LaunchAtLoginService() = default;

bool LaunchAtLoginService::isEnabled() const
{
    return m_loginItem.status() == LoginItemStatus::enabled;
}

void LaunchAtLoginService::setEnabled(bool enabled, std::function<void(bool)> completion)
{
    m_defaults.setBool(m_defaultsKey, enabled);
    m_pending.push_back(Request { enabled, std::move(completion) });
    scheduleNext();
}

void LaunchAtLoginService::scheduleNext()
{
    // While a call is already queued, new requests simply wait in the deque.
    if (m_isScheduled || m_pending.empty())
        return;
    m_isScheduled = true;
    QMetaObject::invokeMethod(this, &LaunchAtLoginService::applyNext, Qt::QueuedConnection);
}

void LaunchAtLoginService::applyNext()
{
    // Cleared first so that scheduleNext() below can post again.
    m_isScheduled = false;
    if (m_pending.empty())
        return;
    Request request = std::move(m_pending.front());
    m_pending.pop_front();
    const bool succeeded = apply(request.enabled);
    // Scheduled before the completion runs, so a request it makes queues behind those already waiting.
    scheduleNext();
    if (request.completion)
        request.completion(succeeded);
}

bool LaunchAtLoginService::apply(bool enabled)
{
    const bool isRegistered = m_loginItem.status() == LoginItemStatus::enabled;
    // For example, enabling while already registered succeeds without touching the system.
    if (enabled == isRegistered)
        return true;
    const Status<QString> result = enabled ? m_loginItem.registerItem() : m_loginItem.unregisterItem();
    if (result)
        return true;
    qCWarning(lcSession, "Launch at login could not be %s: %s", enabled ? "enabled" : "disabled",
        qUtf8Printable(result.error()));
    // Rewritten from the item's real status, so the value setEnabled() stored ahead of time no
    // longer claims a change that failed.
    m_defaults.setBool(m_defaultsKey, m_loginItem.status() == LoginItemStatus::enabled);
    return false;
}
