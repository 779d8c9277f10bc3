#include "platform/X11WindowReader.h"

#include "platform/XcbConnection.h"

#include <QFile>
#include <QList>
#include <unistd.h>

namespace X11WindowReader {

WindowProperties read(XcbConnection& connection, xcb_window_t window, const QString& hostName)
{
    WindowProperties properties;
    properties.gtkApplicationId = connection.textProperty(window, connection.atom("_GTK_APPLICATION_ID"));
    properties.kdeDesktopFile = connection.textProperty(window, connection.atom("_KDE_NET_WM_DESKTOP_FILE"));
    if (std::optional<QByteArray> wmClass = connection.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8)) {
        // Two NUL-terminated Latin-1 strings: instance, then class.
        const QList<QByteArray> parts = wmClass->split('\0');
        if (parts.size() >= 1 && !parts[0].isEmpty())
            properties.wmClassInstance = QString::fromLatin1(parts[0]);
        if (parts.size() >= 2 && !parts[1].isEmpty())
            properties.wmClassClass = QString::fromLatin1(parts[1]);
    }
    // A process ID only means something on the machine the window's client runs on.
    std::optional<QString> machine = connection.textProperty(window, XCB_ATOM_WM_CLIENT_MACHINE);
    if (machine && !hostName.isEmpty() && *machine == hostName) {
        std::optional<uint32_t> pid
            = connection.cardinalProperty(window, connection.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        if (pid && *pid > 0) {
            QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(*pid));
            if (program.endsWith(QLatin1String(" (deleted)")))
                program.chop(10);
            if (!program.isEmpty())
                properties.executable = program;
        }
    }
    return properties;
}

QString localHostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

}
