/*
 * Filters a view's show and resize events and hands each height to report. report defers the write
 * through runOnMainQueue and checks the bound value both before queueing and just before writing.
 */
#include "design/MeasuredHeightReporter.h"

#include "design/MainQueue.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>
#include <cmath>

// Parented to the view, so the reporter goes when the view does, taking its filter and any pending
// write guarded by it.
MeasuredHeightReporter::MeasuredHeightReporter(QWidget* view, Read read, Write write)
    : QObject(view)
    , m_view(view)
    , m_read(std::move(read))
    , m_write(std::move(write))
{
    view->installEventFilter(this);
}

bool MeasuredHeightReporter::shouldReport(double bound, double measured)
{
    // A view not laid out yet measures 0 and says nothing.
    return measured > 0 && std::abs(bound - measured) > 0.5;
}

void MeasuredHeightReporter::report(double measured)
{
    // Example: a bound value of 300 with a measured 300.4 queues nothing, while a measured 301
    // queues a write.
    if (!shouldReport(m_read(), measured))
        return;
    runOnMainQueue(this, [this, measured] {
        // Another write may have come first; a stale height is dropped.
        if (shouldReport(m_read(), measured))
            m_write(measured);
    });
}

bool MeasuredHeightReporter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        // Resizes of a hidden view are skipped; showing the view reports the height it already
        // has.
        if (event->type() == QEvent::Show)
            report(m_view->height());
        else if (event->type() == QEvent::Resize && m_view->isVisible())
            report(static_cast<QResizeEvent*>(event)->size().height());
    }
    return QObject::eventFilter(watched, event);
}

MeasuredHeightReporter* measuredHeight(
    QWidget* view, MeasuredHeightReporter::Read read, MeasuredHeightReporter::Write write)
{
    return new MeasuredHeightReporter(view, std::move(read), std::move(write));
}
