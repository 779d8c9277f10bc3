/*
 * Forwards each ProcessControlling call directly to QCoreApplication or QProcess for the running
 * program, keeping no state and adding no checks of its own.
 */
#include "services/QtProcessControl.h"

#include <QCoreApplication>
#include <QProcess>

QString QtProcessControl::applicationFilePath() const
{
    return QCoreApplication::applicationFilePath();
}

qint64 QtProcessControl::processId() const
{
    return QCoreApplication::applicationPid();
}

bool QtProcessControl::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

void QtProcessControl::quit()
{
    QCoreApplication::quit();
}
