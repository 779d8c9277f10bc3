#pragma once

#include "about/SheetContent.h"
#include "about/StripeSupport.h"
#include "design/PlainInteractiveButtonStyle.h"

#include <QList>

class UrlOpening;

// One donation amount: its pictograph, name and line, and the price in the accent. The recommended
// one wears an accent outline.
class SupportOptionRow final : public InteractiveButton {
    Q_OBJECT
public:
    explicit SupportOptionRow(const StripeSupport::Option& option, QWidget* parent = nullptr);

    const StripeSupport::Option& option() const { return m_option; }

    // The outline at rest or while hovered.
    struct Border {
        QColor color;
        double width { 0 };
    };
    static Border border(bool isRecommended, bool hovered);

private:
    StripeSupport::Option m_option;
    bool m_hovered { false };
};

// The donation sheet: the three amounts, each opening its checkout page in the browser. The sheet
// stays open after a click; its close button only dismisses it.
class SupportSorvaneSheet final : public SheetContent {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 440;

    explicit SupportSorvaneSheet(UrlOpening* urls, QWidget* parent = nullptr);

    const QList<SupportOptionRow*>& rows() const { return m_rows; }
    InteractiveButton* closeButton() const { return m_closeButton; }

private:
    QList<SupportOptionRow*> m_rows;
    InteractiveButton* m_closeButton { nullptr };
};
