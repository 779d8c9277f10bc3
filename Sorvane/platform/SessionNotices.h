#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <array>

class QDBusObjectPath;
class SensingObserver;

// Sleep, wake, lock and unlock as the session's services announce them: logind's PrepareForSleep on
// the system bus, the LockedHint of our logind session, and ActiveChanged of the freedesktop and
// GNOME screen savers on the session bus. Every subscription names the service, so only the current
// owner of that name is heard. While awake it holds a logind delay inhibitor, released once the
// pre-sleep notice has been handled, so that the rest is recorded before the machine sleeps.
//
// A missing bus or service is not an error: its notices simply never arrive.
class SessionNotices final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* logindService = "org.freedesktop.login1";
    static constexpr const char* logindPath = "/org/freedesktop/login1";
    static constexpr const char* logindManager = "org.freedesktop.login1.Manager";
    static constexpr const char* logindSession = "org.freedesktop.login1.Session";

    // The system and session buses of the process.
    explicit SessionNotices(QObject* parent = nullptr);
    SessionNotices(const QDBusConnection& systemBus, const QDBusConnection& sessionBus, QObject* parent = nullptr);
    ~SessionNotices() override;

    // One observer at a time; nullptr removes it. Notices without an observer only update the state.
    void setObserver(SensingObserver* observer) { m_observer = observer; }

    bool isLocked() const { return m_locked; }
    bool isSleeping() const { return m_sleeping; }
    bool holdsSleepInhibitor() const { return m_sleepInhibitor.isValid(); }
    // The logind session whose lock state is followed; empty until it is known.
    QString sessionPath() const { return m_sessionPath; }

signals:
    // For tests and diagnostics: the session was found, or an inhibitor was taken or released.
    void sessionFound();
    void sleepInhibitorChanged();

private slots:
    void prepareForSleep(bool starting);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void freedesktopScreenSaverActiveChanged(bool active);
    void gnomeScreenSaverActiveChanged(bool active);

private:
    enum LockSource { logindLockedHint, freedesktopScreenSaver, gnomeScreenSaver, lockSourceCount };

    void subscribe();
    void takeSleepInhibitor();
    void releaseSleepInhibitor();
    void findSession();
    void findSessionOfUser();
    void watchSession(const QString& path);
    void readLockedHint(bool notify);
    void setLocked(LockSource source, bool locked, bool notify = true);

    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
    SensingObserver* m_observer { nullptr };
    QDBusUnixFileDescriptor m_sleepInhibitor;
    bool m_inhibitorRequested { false };
    bool m_sleeping { false };
    QString m_sessionPath;
    std::array<bool, lockSourceCount> m_lockSources {};
    bool m_locked { false };
};
