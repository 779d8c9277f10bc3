#include "about/FeedbackWindowController.h"

#include "about/AboutStyle.h"
#include "about/AuxiliaryWindow.h"
#include "about/FeedbackSheet.h"
#include "model/L10n.h"
#include "services/ApplicationActivating.h"

#include <QVBoxLayout>
#include <QWidget>

FeedbackWindowController::FeedbackWindowController(
    FeedbackTransport* transport, ApplicationActivating* application, QObject* parent)
    : QObject(parent)
    , m_transport(transport)
    , m_application(application)
{
}

FeedbackWindowController::~FeedbackWindowController()
{
    delete m_window;
}

void FeedbackWindowController::show()
{
    if (!m_window)
        build();
    presentAuxiliaryWindow(m_window, m_application);
}

void FeedbackWindowController::build()
{
    // Titled, movable, no close, minimise or maximise button.
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(L10n::literal("Send feedback"));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, AboutStyle::sheetBackground());
    window->setPalette(palette);
    window->setAutoFillBackground(true);

    auto* sheet = new FeedbackSheet(m_transport);
    sheet->setFillsWindow(true);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet, 0, Qt::AlignTop);
    const int fitting = std::min(sheet->heightForWidth(FeedbackSheet::sheetWidth), maximumHeight);
    window->setFixedSize(FeedbackSheet::sheetWidth, fitting > 0 ? fitting : fallbackHeight);

    // Closing the form closes this window only; a sheet elsewhere has its own presentation.
    connect(sheet, &SheetContent::dismissRequested, window, &QWidget::close);
    m_window = window;
    m_sheet = sheet;
}
