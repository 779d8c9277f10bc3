/*
 * Receives org.freedesktop.Application calls from a later launch and turns them into
 * SingleInstance's request signals, filtering the links on the way.
 */
#include "entry/ApplicationAdaptor.h"

#include "entry/SingleInstance.h"

#include <QUrl>

ApplicationAdaptor::ApplicationAdaptor(SingleInstance& owner)
    : QDBusAbstractAdaptor(&owner)
    , m_owner(owner)
{
}

void ApplicationAdaptor::Activate(const QVariantMap&)
{
    emit m_owner.activateRequested();
}

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap&)
{
    QList<QUrl> links;
    // mid(0, maximumLinksPerCall) keeps at most the first sixteen URIs and keeps all of them when
    // there are fewer.
    for (const QString& uri : uris.mid(0, maximumLinksPerCall)) {
        // Strict parsing drops malformed strings instead of repairing them; a call whose URIs are
        // all dropped still emits openRequested with an empty list.
        const QUrl url(uri, QUrl::StrictMode);
        if (url.isValid())
            links.append(url);
    }
    emit m_owner.openRequested(links);
}

void ApplicationAdaptor::ActivateAction(const QString& actionName, const QVariantList&, const QVariantMap&)
{
    if (actionName == QLatin1String(SingleInstance::settingsAction))
        emit m_owner.settingsRequested();
}
