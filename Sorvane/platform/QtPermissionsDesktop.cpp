#include "platform/QtPermissionsDesktop.h"

#include "services/PermissionsManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");

}

QtPermissionsDesktop::QtPermissionsDesktop() = default;

QtPermissionsDesktop::~QtPermissionsDesktop()
{
    delete m_accessibilityHelp.data();
    delete m_inputMonitoringHelp.data();
}

QMessageBox* QtPermissionsDesktop::helpBox(PermissionPane pane) const
{
    return pane == PermissionPane::accessibility ? m_accessibilityHelp.data() : m_inputMonitoringHelp.data();
}

void QtPermissionsDesktop::showPermissionHelp(PermissionPane pane)
{
    QPointer<QMessageBox>& box = pane == PermissionPane::accessibility ? m_accessibilityHelp : m_inputMonitoringHelp;
    if (!box) {
        box = new QMessageBox(QMessageBox::Information, PermissionsManager::helpTitle(pane),
            PermissionsManager::helpText(pane), QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->setTextFormat(Qt::PlainText);
    }
    box->show();
    box->raise();
    box->activateWindow();
}

void QtPermissionsDesktop::revealInFileManager(const QString& path)
{
    const QFileInfo info(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(fileManagerService).value()) {
        QDBusMessage call = QDBusMessage::createMethodCall(fileManagerService,
            QStringLiteral("/org/freedesktop/FileManager1"), fileManagerService, QStringLiteral("ShowItems"));
        call << QStringList { QUrl::fromLocalFile(info.absoluteFilePath()).toString() } << QString();
        // Fire and forget: the file manager answers nothing we act on.
        if (bus.send(call))
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

void QtPermissionsDesktop::watchApplicationActivation(PermissionsManager& manager)
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    QObject::connect(
        application, &QGuiApplication::applicationStateChanged, &manager, [&manager](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                manager.applicationDidBecomeActive();
        });
}
