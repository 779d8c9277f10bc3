/*
 * Posts work as a queued call on the application object, and from there posts it once more, so it
 * runs on the main thread's second pass. Without an application instance the work is dropped
 * silently.
 */
#include "design/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace {

void enqueue(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

}

void runOnMainQueue(std::function<void()> work)
{
    if (!work)
        return;
    enqueue([work = std::move(work)]() mutable { enqueue(std::move(work)); });
}

void runOnMainQueue(const QObject* context, std::function<void()> work)
{
    if (!work)
        return;
    QPointer<const QObject> guard(context);
    runOnMainQueue([guard, work = std::move(work)]() {
        if (guard)
            work();
    });
}
