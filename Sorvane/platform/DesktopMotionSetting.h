#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <optional>

class MotionPreference;
class QDBusMessage;
class QDBusServiceWatcher;
class QDBusVariant;
class QVariant;

// Follows the desktop's "enable animations" setting (org.gnome.desktop.interface enable-animations,
// read through the settings portal) and hands its inverse to MotionPreference as the system's Reduce
// Motion. Every call to the portal is asynchronous. Change signals are heard only from the current
// owner of the portal's name, and a new owner is read again.
//
// A missing bus, portal or setting, or a value that is not a Boolean, reports nothing, so Reduce
// Motion stays as it was (off, unless the portal answered before).
class DesktopMotionSetting final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* portalService = "org.freedesktop.portal.Desktop";
    static constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
    static constexpr const char* settingNamespace = "org.gnome.desktop.interface";
    static constexpr const char* settingKey = "enable-animations";

    // Reports to MotionPreference::shared() from the session bus.
    explicit DesktopMotionSetting(QObject* parent = nullptr);
    DesktopMotionSetting(MotionPreference& preference, const QDBusConnection& bus, QObject* parent = nullptr);
    ~DesktopMotionSetting() override;

    // Subscribes to changes and asks for the current value, then returns at once. Later calls do
    // nothing.
    void start();

    // The portal's latest answer; empty until it gave a Boolean.
    std::optional<bool> enableAnimations() const { return m_enableAnimations; }

signals:
    // For tests and diagnostics: a read of the setting finished, with a value or without one.
    void readFinished();

private slots:
    void settingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);
    void portalOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

private:
    enum class ReadMethod { readOne, read };

    void readSetting(ReadMethod method);
    void handleReadReply(ReadMethod method, quint64 generation, const QDBusMessage& reply);
    void apply(const QVariant& value);

    QPointer<MotionPreference> m_preference;
    QDBusConnection m_bus;
    QDBusServiceWatcher* m_ownerWatcher { nullptr };
    bool m_started { false };
    // Bumped on every new read so that an answer to an older one (say from a previous owner of the
    // portal's name) is dropped.
    quint64 m_readGeneration { 0 };
    std::optional<bool> m_enableAnimations;
};
