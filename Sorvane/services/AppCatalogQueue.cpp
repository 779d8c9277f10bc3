#include "services/AppCatalogQueue.h"

#include <QObject>

void AppCatalogQueue::ReplyTarget::post(std::function<void()> reply)
{
    std::scoped_lock lock(m_mutex);
    if (m_target)
        QMetaObject::invokeMethod(m_target, std::move(reply), Qt::QueuedConnection);
}

void AppCatalogQueue::ReplyTarget::detach()
{
    std::scoped_lock lock(m_mutex);
    m_target = nullptr;
}

AppCatalogQueue::AppCatalogQueue()
    : m_context(new QObject)
{
    m_thread.setObjectName(QString::fromLatin1(label));
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

AppCatalogQueue::~AppCatalogQueue()
{
    // Quitting through the queue lets the work submitted earlier run first, so objects handed to
    // release() are destroyed on the worker as promised.
    QMetaObject::invokeMethod(
        m_context, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
    delete m_context;
}

void AppCatalogQueue::submit(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}
