/*
 * Starts Sorvane: it sets the application's identity, runs a bare preview host inside a
 * design-time preview, and otherwise claims the single-instance bus name or passes this launch's
 * request to the running process and exits. As the primary process it routes termination signals
 * to ApplicationQuit, builds the production dependencies through Bootstrap, and sets up the launch
 * steps and AppDelegate. It then connects the bus requests of SingleInstance to delegate actions
 * and runs the two launch phases in order. Unless the launch was cancelled, it queues this
 * launch's own settings switch and links to run once the event loop starts.
 */
#include "app/AppState.h"
#include "design/HandwritingFont.h"
#include "entry/AppDelegate.h"
#include "entry/ApplicationQuit.h"
#include "entry/Bootstrap.h"
#include "entry/ProductionLaunchSteps.h"
#include "entry/ProductionServices.h"
#include "entry/SingleInstance.h"
#include "entry/TerminationSignals.h"
#include "model/UserDefaults.h"
#include "platform/ApplicationActivator.h"
#include "services/PreviewHost.h"
#include "services/QtDelayScheduler.h"

#include <QApplication>
#include <QDBusConnection>
#include <cstdio>
#include <cstdlib>

namespace {

void writeError(const QString& message)
{
    // The message goes out in the local 8-bit encoding with a "sorvane:" prefix and a trailing
    // newline.
    std::fprintf(stderr, "sorvane: %s\n", message.toLocal8Bit().constData());
}

// Inside a design-time preview host nothing of the store, the monitoring or the tray exists.
int runPreviewHost(QApplication& app)
{
    HandwritingFont::registerIfNeeded();
    ApplicationActivator application;
    application.setActivationPolicy(ActivationPolicy::regular);
    return app.exec();
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationDomain(QStringLiteral("sorvane.app"));
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    // The same string as SingleInstance::serviceName.
    QApplication::setDesktopFileName(QStringLiteral("com.sorvane.app"));
    // Sorvane lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // The check comes before the single-instance claim, so a preview host never takes the bus name
    // and never passes a request to a running Sorvane.
    if (isRunningForPreviews())
        return runPreviewHost(app);

    // mid(1) drops the program path, so only user arguments can become links or the settings
    // switch.
    const SingleInstance::Request request = SingleInstance::requestFromArguments(QApplication::arguments().mid(1));
    SingleInstance instance(QDBusConnection::sessionBus());
    const SingleInstance::Outcome claim = instance.claimOrHandOver(request);
    // With an error, the running process holds the name but its answer failed, so this launch
    // fails. With no error, the running process took the request and this one has nothing left to
    // do.
    if (claim.role == SingleInstance::Role::handedOver) {
        if (!claim.error.isEmpty()) {
            writeError(QStringLiteral("Sorvane is already running but did not answer: %1").arg(claim.error));
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }
    // Without a bus this process still carries on as the only instance, and only warns. A primary
    // outcome falls through with no message.
    if (claim.role == SingleInstance::Role::noBus)
        writeError(QStringLiteral("no session bus (%1); a second launch cannot hand over to this one and will be "
                                  "refused by the store lock")
                       .arg(claim.error.isEmpty() ? QStringLiteral("not connected") : claim.error));

    ApplicationQuit quit(app);
    // Signals are routed into the event loop only after the claim. A launch that hands over and
    // exits keeps the default signal behaviour.
    TerminationSignals terminationSignals;
    quit.follow(terminationSignals);

    UserDefaults& defaults = UserDefaults::standard();
    auto production = Bootstrap::makeProduction(defaults);
    // A failed bootstrap reports its error's message and exits before any launch step runs.
    if (!production) {
        writeError(production.error().message);
        return EXIT_FAILURE;
    }
    Bootstrap::Dependencies& dependencies = *production.value();

    QtDelayScheduler scheduler;
    ProductionLaunchSteps steps(dependencies.menuBar(), dependencies.modelContainer(), dependencies.dockVisibility(),
        dependencies.application(), dependencies.services().crashReporter);
    ProductionServices& services = dependencies.services();
    steps.setMenuWindows([&services] { services.about.show(); }, [&services] { services.feedback.show(); });
    steps.setTour(services.tour.get());
    AppDelegate delegate(steps, defaults, scheduler, false);
    delegate.setAppState(&dependencies.appState());

    QObject::connect(&instance, &SingleInstance::activateRequested, &delegate,
        [&delegate] { delegate.applicationShouldHandleReopen(); });
    // An open request with no links counts as a plain reopen. Otherwise each link is opened in the
    // order received.
    QObject::connect(&instance, &SingleInstance::openRequested, &delegate, [&delegate](const QList<QUrl>& opened) {
        if (opened.isEmpty())
            delegate.applicationShouldHandleReopen();
        for (const QUrl& link : opened)
            delegate.openLink(link);
    });
    AppState& appState = dependencies.appState();
    // Captures references to locals of main, which outlive every connection and queued call made
    // below. The same lambda serves the bus request and the command-line switch.
    const auto showSettings = [&services, &appState] { services.settings->show(appState); };
    QObject::connect(&instance, &SingleInstance::settingsRequested, &delegate, showSettings);
    QObject::connect(&app, &QApplication::aboutToQuit, &delegate, [&delegate] { delegate.applicationWillTerminate(); });
    // A termination signal or a session manager's quit can come while the reset alert is up.
    QObject::connect(&quit, &ApplicationQuit::quitRequested, &delegate, [&delegate] { delegate.cancelLaunch(); });

    // The will-finish phase runs before the did-finish phase, and a cancel can happen during
    // either.
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    // After a cancelled launch, the command line's settings and links are dropped.
    if (!delegate.isLaunchCancelled()) {
        if (request.settings)
            QMetaObject::invokeMethod(&delegate, showSettings, Qt::QueuedConnection);
        for (const QUrl& link : request.links)
            QMetaObject::invokeMethod(
                &delegate, [&delegate, link] { delegate.openLink(link); }, Qt::QueuedConnection);
    }

    // Runs the event loop; whatever it returns becomes the process exit status.
    return quit.exec();
}
