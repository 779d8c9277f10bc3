/*
 * Scripted input access and event delivery, counting each call: requestInputAccess copies
 * accessAfterRequest into access, start keeps the handler unless refuseStart is set, stop drops
 * the handler, and deliver passes events to whichever handler is held.
 */
#include "support/FakeInputEventSource.h"

bool FakeInputEventSource::requestInputAccess()
{
    ++accessRequests;
    access = accessAfterRequest;
    return access == InputAccess::granted;
}

InputEventSource::StartResult FakeInputEventSource::start(EventHandler handler)
{
    ++startAttempts;
    if (refuseStart)
        return StartResult::refused;
    m_handler = std::move(handler);
    return StartResult::running;
}

void FakeInputEventSource::stop()
{
    ++stopCalls;
    m_handler = nullptr;
}

void FakeInputEventSource::deliver(InputEventKind kind, int count)
{
    for (int i = 0; i < count && m_handler; ++i)
        m_handler(kind);
}
