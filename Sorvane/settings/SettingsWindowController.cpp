/*
 * Builds one top-level settings window on demand, hosting a SettingsView that is not embedded, and
 * presents it on each show. The window deletes itself on close. The QPointers then become null, so
 * the next show builds a new window and view for the given AppState.
 */
#include "settings/SettingsWindowController.h"

#include "about/AuxiliaryWindow.h"
#include "model/L10n.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsView.h"

#include <QVBoxLayout>
#include <QWidget>

SettingsWindowController::SettingsWindowController(
    SettingsServices services, ApplicationActivating* application, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_application(application)
{
}

SettingsWindowController::~SettingsWindowController()
{
    // Deletes a window that is still open. After a close the pointer is null, and deleting null
    // does nothing.
    delete m_window;
}

void SettingsWindowController::show(AppState& appState)
{
    if (!m_window) {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(L10n::literal("Sorvane Settings"));
        QPalette palette = window->palette();
        // The window's own fill uses the gradient's bottom colour, so no other colour shows before
        // or around the view.
        palette.setColor(QPalette::Window, SettingsStyle::windowBottom());
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        m_view = new SettingsView(appState, m_services, false, window);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        window->setMinimumSize(SettingsView::minimumWindowSize);
        window->resize(420, 640);
        m_window = window;
    }
    presentAuxiliaryWindow(m_window, m_application);
}
