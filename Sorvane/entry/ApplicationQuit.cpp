#include "entry/ApplicationQuit.h"

#include "entry/TerminationSignals.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

ApplicationQuit::ApplicationQuit(QApplication& application)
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
    connect(&termination, &TerminationSignals::terminationRequested, this, &ApplicationQuit::request);
}

void ApplicationQuit::request()
{
    const bool first = !m_requested;
    m_requested = true;
    // exit() ends every loop running now, a modal window's included; Qt's own quit() does nothing
    // before exec(), which would leave the launch alert up and the stop lost.
    QCoreApplication::exit(0);
    if (first)
        emit quitRequested();
}

int ApplicationQuit::exec()
{
    // An exit asked for before exec() is forgotten when it starts; the loop still runs one turn, so
    // the application's will-terminate step (aboutToQuit) runs as on every other quit.
    if (m_requested)
        QMetaObject::invokeMethod(
            &m_application, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    const int status = QApplication::exec();
    // Qt's own quit would have closed them while the program was whole; hidden during the destruction
    // that follows, a view could reach a service that is already gone.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->hide();
    }
    return status;
}

bool ApplicationQuit::eventFilter(QObject* watched, QEvent* event)
{
    // QCoreApplication::quit() and a session manager's "die" both arrive here as the application's Quit
    // event, before the application hands it on to its windows. exit() cannot be refused.
    if (watched == &m_application && event->type() == QEvent::Quit) {
        request();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
