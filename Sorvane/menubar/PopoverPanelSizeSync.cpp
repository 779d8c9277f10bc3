/*
 * Folds a burst of size reports into one later delivery. Each report overwrites the latest size,
 * animate and drag values, and only the first report of a burst schedules deliverLatest on the
 * main queue. deliverLatest clears the flag before handing the sink whatever was stored last.
 */
#include "menubar/PopoverPanelSizeSync.h"

#include "design/MainQueue.h"

PopoverPanelSizeSync::PopoverPanelSizeSync(PopoverSizeSink* sink, QObject* parent)
    : QObject(parent)
    , m_sink(sink)
{
}

void PopoverPanelSizeSync::report(QSize contentSize, bool animate, bool allowsDrag)
{
    m_latestContentSize = contentSize;
    m_latestAnimateResize = animate;
    m_latestAllowsDrag = allowsDrag;
    // A zero or negative size is still stored and delivered later, but it is not noted at once.
    if (contentSize.width() > 0 && contentSize.height() > 0 && m_sink)
        m_sink->noteContentSize(contentSize);
    if (m_syncIsScheduled)
        return;
    m_syncIsScheduled = true;
    runOnMainQueue(this, [this] { deliverLatest(); });
}

void PopoverPanelSizeSync::deliverLatest()
{
    m_syncIsScheduled = false;
    if (m_sink)
        m_sink->applyContentSize(m_latestContentSize, m_latestAnimateResize, m_latestAllowsDrag);
}
