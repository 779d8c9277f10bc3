#pragma once

#include "about/SheetContent.h"

class InteractiveButton;

// The thank-you note shown after a donation checkout sends the user back (the popover's root view
// presents it). "Done" asks the presenter to close it.
class SupportThankYouSheet final : public SheetContent {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 320;

    explicit SupportThankYouSheet(QWidget* parent = nullptr);

    InteractiveButton* doneButton() const { return m_doneButton; }

private:
    InteractiveButton* m_doneButton { nullptr };
};
