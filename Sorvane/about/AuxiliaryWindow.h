#pragma once

class ApplicationActivating;
class QWidget;

// Brings an About or feedback window forward: activates the application, shows the window
// transparent while it is laid out and centred on the primary screen's available area, and reveals
// it at full opacity, centred on its own screen, once the layout has settled on the next turn of the
// event loop. The taskbar presence is left as it is.
void presentAuxiliaryWindow(QWidget* window, ApplicationActivating* application);
