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
    m_window = window;
    m_sheet = sheet;
    fitToForm();

    // The failure line and the sent face change the form's height: the window follows, so that no
    // field is squeezed over another.
    connect(sheet, &FeedbackSheet::statusChanged, this, &FeedbackWindowController::fitToForm);
    // Closing the form closes this window only; a sheet elsewhere has its own presentation.
    connect(sheet, &SheetContent::dismissRequested, window, &QWidget::close);
}

void FeedbackWindowController::fitToForm()
{
    if (!m_window || !m_sheet)
        return;
    const int fitting = std::min(m_sheet->heightForWidth(FeedbackSheet::sheetWidth), maximumHeight);
    m_window->setFixedSize(FeedbackSheet::sheetWidth, fitting > 0 ? fitting : fallbackHeight);
}
