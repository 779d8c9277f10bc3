#pragma once

#include <QObject>
#include <QPointer>

class ApplicationActivating;
#include "about/FeedbackSheet.h"
class FeedbackTransport;
class QWidget;

// The standalone feedback window opened from the tray menu: 440 wide, as tall as the form in each of
// its states, not resizable by the user and without a close box (the form's close button and "Done"
// close it). Asking again while it is open brings the same window, text and all, to the front; once
// closed, the next request builds a fresh, empty form. It activates the application and leaves the
// taskbar presence as it is.
class FeedbackWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr int fallbackHeight = 360;
    static constexpr int maximumHeight = 800;

    FeedbackWindowController(
        FeedbackTransport* transport, ApplicationActivating* application, QObject* parent = nullptr);
    ~FeedbackWindowController() override;

    void show();

    QWidget* window() const { return m_window; }
    FeedbackSheet* sheet() const { return m_sheet; }

private:
    void build();
    void fitToForm();

    FeedbackTransport* m_transport { nullptr };
    ApplicationActivating* m_application { nullptr };
    QPointer<QWidget> m_window;
    QPointer<FeedbackSheet> m_sheet;
};
