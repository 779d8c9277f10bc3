#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class SingleInstance;

// org.freedesktop.Application on the running Sorvane. Activate, Open and the one action Sorvane
// declares ("settings") are passed on as requests; other actions do nothing.
class ApplicationAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // Bus peers cannot flood the process with links: more than this many in one call are ignored.
    static constexpr int maximumLinksPerCall = 16;

    explicit ApplicationAdaptor(SingleInstance& owner);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

private:
    SingleInstance& m_owner;
};
