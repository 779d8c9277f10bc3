#pragma once

#include "settings/SettingsServices.h"
#include "settings/SettingsView.h"

#include <QObject>
#include <QPointer>

class AppState;
class ApplicationActivating;

class QWidget;

// The one settings window: the settings view on its dark gradient, 360 × 480 at least, resizable.
// Asking again while it is open brings the same window to the front; a closed window is gone, and the
// next request builds a fresh view. Showing it activates the application.
class SettingsWindowController final : public QObject {
    Q_OBJECT
public:
    // The application may be null (nothing is activated).
    SettingsWindowController(SettingsServices services, ApplicationActivating* application, QObject* parent = nullptr);
    ~SettingsWindowController() override;

    void show(AppState& appState);

    QWidget* window() const { return m_window; }
    SettingsView* view() const { return m_view; }

private:
    SettingsServices m_services;
    ApplicationActivating* m_application { nullptr };
    QPointer<QWidget> m_window;
    QPointer<SettingsView> m_view;
};
