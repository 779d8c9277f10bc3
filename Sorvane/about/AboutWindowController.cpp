/*
 * Keeps at most one About window. show builds the window on the first request and hands it to
 * presentAuxiliaryWindow with the application service. The window is deleted when it closes, and
 * its close callback clears the controller's pointers and resets the application's activation
 * policy from the dock visibility service, so the next show builds a fresh window and page.
 */
#include "about/AboutWindowController.h"

#include "about/AboutStyle.h"
#include "about/AboutView.h"
#include "about/AuxiliaryWindow.h"
#include "model/L10n.h"
#include "services/ApplicationActivating.h"
#include "services/DockVisibilityProviding.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Tells its owner when the user closes it, before it goes.
class AboutWindow final : public QWidget {
public:
    explicit AboutWindow(std::function<void()> onClose)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
        , m_onClose(std::move(onClose))
    {
    }

protected:
    // The callback runs only when the close is accepted, after the base handler; a refused close
    // leaves the controller's pointers set.
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        if (event->isAccepted() && m_onClose)
            m_onClose();
    }

private:
    std::function<void()> m_onClose;
};

}

AboutWindowController::AboutWindowController(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
}

AboutWindowController::~AboutWindowController()
{
    // m_window is a QPointer, so after a close it is null and delete does nothing; a window still
    // open is deleted with the controller.
    delete m_window;
}

void AboutWindowController::show()
{
    if (!m_window)
        build();
    presentAuxiliaryWindow(m_window, m_services.application);
}

void AboutWindowController::build()
{
    auto* window = new AboutWindow([this] { windowClosed(); });
    // With WA_DeleteOnClose, Qt deletes the window and the page inside it once the close
    // completes.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(L10n::literal("About Sorvane"));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, AboutStyle::windowBackground());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    auto* page = new AboutView(m_services.urls, m_services.feedbackTransport);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    window->setFixedSize(AboutView::pageWidth, AboutView::pageHeight);
    m_window = window;
    m_page = page;
}

void AboutWindowController::windowClosed()
{
    m_window = nullptr;
    m_page = nullptr;
    if (m_services.application) {
        // With no dock visibility service the application returns to the regular policy; otherwise
        // that service's answer picks regular or accessory.
        const bool showInDock = !m_services.dockVisibility || m_services.dockVisibility->shouldShowInDock();
        m_services.application->setActivationPolicy(
            showInDock ? ActivationPolicy::regular : ActivationPolicy::accessory);
    }
}
