/*
 * Shows the window transparent, activates the application, and centres the window. It defers the
 * final layout, centring and reveal to the main queue, so the window is not seen before it
 * settles.
 */
#include "about/AuxiliaryWindow.h"

#include "design/MainQueue.h"
#include "design/WindowHelpers.h"
#include "services/ApplicationActivating.h"

#include <QWidget>

void presentAuxiliaryWindow(QWidget* window, ApplicationActivating* application)
{
    if (!window)
        return;
    if (application)
        application->activateIgnoringOtherApps();
    window->setWindowOpacity(0.0);
    window->show();
    window->raise();
    window->activateWindow();
    centerOnVisibleFrame(window);
    runOnMainQueue(window, [window] { layoutCenterAndReveal(window); });
}
