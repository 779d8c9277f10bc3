#pragma once

#include <QObject>
#include <QPointer>

#include "about/AboutView.h"
class ApplicationActivating;
class DockVisibilityProviding;
class FeedbackTransport;
class UrlOpening;
class QWidget;

// The one About window, 640 x 720, fixed. Asking again while it is open brings the same window and
// page (lit step, open sheet) to the front; once closed, the next request builds a fresh page.
// Showing it activates the application; closing it restores the taskbar presence the user chose.
class AboutWindowController final : public QObject {
    Q_OBJECT
public:
    struct Services {
        ApplicationActivating* application { nullptr };
        DockVisibilityProviding* dockVisibility { nullptr };
        UrlOpening* urls { nullptr };
        FeedbackTransport* feedbackTransport { nullptr };
    };

    explicit AboutWindowController(Services services, QObject* parent = nullptr);
    ~AboutWindowController() override;

    void show();

    QWidget* window() const { return m_window; }
    AboutView* page() const { return m_page; }

private:
    void build();
    void windowClosed();

    Services m_services;
    QPointer<QWidget> m_window;
    QPointer<AboutView> m_page;
};
