#pragma once

#include "about/SheetContent.h"

#include <QObject>
#include <QPointer>

class AppState;
class InteractiveButton;
class SheetOverlay;

// The thank-you note shown after a donation checkout sends the user back. "Done" asks the
// presenter to close it.
class SupportThankYouSheet final : public SheetContent {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 320;

    explicit SupportThankYouSheet(QWidget* parent = nullptr);

    InteractiveButton* doneButton() const { return m_doneButton; }

private:
    InteractiveButton* m_doneButton { nullptr };
};

// Shows the thank-you sheet over a host (the popover's root) while AppState's showSupportThankYou
// is true; dismissing it writes the flag back to false. The sheet itself never writes the flag.
class SupportThankYouPresenter final : public QObject {
    Q_OBJECT
public:
    SupportThankYouPresenter(AppState& appState, QWidget* host);

    SupportThankYouSheet* sheet() const;

private:
    void follow();

    AppState& m_appState;
    QPointer<QWidget> m_host;
    QPointer<SheetOverlay> m_overlay;
};
