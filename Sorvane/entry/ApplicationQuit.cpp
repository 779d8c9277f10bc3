#include "entry/ApplicationQuit.h"

#include "entry/TerminationSignals.h"

#include <QCoreApplication>
#include <QEvent>

ApplicationQuit::ApplicationQuit(QCoreApplication& application)
    : m_application(application)
{
    m_application.installEventFilter(this);
}

ApplicationQuit::~ApplicationQuit()
{
    m_application.removeEventFilter(this);
}

void ApplicationQuit::follow(TerminationSignals& termination)
{
    connect(&termination, &TerminationSignals::terminationRequested, this, [] { QCoreApplication::quit(); });
}

bool ApplicationQuit::eventFilter(QObject* watched, QEvent* event)
{
    // QCoreApplication::quit() and a session manager's "die" both arrive here as the application's Quit
    // event, before the application hands it on to its windows. exit() cannot be refused.
    if (watched == &m_application && event->type() == QEvent::Quit) {
        QCoreApplication::exit(0);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
