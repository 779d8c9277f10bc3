#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// A stand-in for the desktop portal's Settings interface on a private bus. It runs on a connection of
// its own, so it has its own unique name, and owns org.freedesktop.portal.Desktop.
class FakeSettingsPortal final : public QDBusVirtualObject {
public:
    // Connects to the bus at the address and takes the service name.
    explicit FakeSettingsPortal(const QString& busAddress);
    ~FakeSettingsPortal() override;

    bool ownsService() const { return m_ownsService; }

    // What reads answer: the value of org.gnome.desktop.interface enable-animations, or NotFound when
    // empty. Without ReadOne the portal is an older one: Read answers the value wrapped twice.
    std::optional<QVariant> enableAnimations { true };
    bool offersReadOne { true };

    // The methods called, in order.
    QStringList calls;

    void emitSettingChanged(const QString& settingNamespace, const QString& key, const QVariant& value);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QString m_connectionName;
    QDBusConnection m_connection;
    bool m_ownsService { false };
};

// A client that owns nothing and sends signals that look like the portal's own.
class SettingsImpostor {
public:
    explicit SettingsImpostor(const QString& busAddress);
    ~SettingsImpostor();

    // Sends SettingChanged and waits until the bus has routed it, so that anything sent afterwards by
    // anyone arrives after it.
    void emitSettingChanged(const QString& settingNamespace, const QString& key, const QVariant& value);

private:
    QString m_connectionName;
    QDBusConnection m_connection;
};
