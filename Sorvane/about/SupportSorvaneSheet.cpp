/*
 * Builds the donation sheet. Into its column go the header, one SupportOptionRow per option, a
 * divider and a footer. A row's click opens that option's checkout URL through the UrlOpening
 * passed in. The close button's click is forwarded as dismissRequested for the presenter to
 * handle. Each row tracks its own hover and repaints its card with the outline from border.
 */
#include "about/SupportSorvaneSheet.h"

#include "about/AboutStyle.h"
#include "about/SheetControls.h"
#include "about/UrlOpening.h"
#include "about/WrappingText.h"
#include "design/Palette.h"
#include "model/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

class Divider final : public QWidget {
public:
    // One pixel tall; the layout supplies the width.
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::hairline());
    }
};

}

SupportOptionRow::SupportOptionRow(const StripeSupport::Option& option, QWidget* parent)
    : InteractiveButton(InteractiveHighlightShape::roundedRect(12), parent)
    , m_option(option)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* emoji = SheetControls::label(option.emoji, AboutStyle::systemFont(18), Palette::textPrimary());
    // A fixed 24 width lines up the titles across rows, whatever the pictograph's width.
    emoji->setFixedWidth(24);
    emoji->setAlignment(Qt::AlignCenter);
    row->addWidget(emoji);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        SheetControls::label(option.title, AboutStyle::systemFont(12.5, QFont::DemiBold), Palette::textPrimary()));
    texts->addWidget(SheetControls::label(option.subtitle, AboutStyle::systemFont(11), Palette::textSecondary()));
    row->addLayout(texts);
    // The stretch pushes the price to the right edge, and the spacing keeps at least 8 between the
    // texts and the price.
    row->addStretch(1);
    row->addSpacing(8);
    row->addWidget(
        SheetControls::label(option.priceLabel, AboutStyle::systemFont(13, QFont::DemiBold), Palette::accent()));

    setAccessibleName(option.accessibleLabel());
    setAccessibleDescription(L10n::literal("Opens checkout in browser"));
    // The background painter reads m_hovered, so hover changes store it and request a repaint.
    connect(chrome(), &InteractiveButtonChrome::hoverChanged, this, [this](bool hovering) {
        m_hovered = hovering;
        update();
    });
    setBackgroundPainter([this](QPainter& painter, const QRectF& rect) {
        const Border outline = border(m_option.isRecommended, m_hovered);
        AboutStyle::paintCard(painter, rect, 12, m_hovered ? Palette::glassFillRaised() : Palette::glassFill(),
            outline.color, outline.width);
    });
}

SupportOptionRow::Border SupportOptionRow::border(bool isRecommended, bool hovered)
{
    // The recommended row always has an accent outline 1.0 wide, going from 0.3 to 0.5 opacity on
    // hover. Other rows have a 0.5 wide hairline that turns to accent at 0.35 opacity on hover.
    if (isRecommended)
        return { withOpacity(Palette::accent(), hovered ? 0.5 : 0.3), 1.0 };
    return { hovered ? withOpacity(Palette::accent(), 0.35) : Palette::hairline(), 0.5 };
}

SupportSorvaneSheet::SupportSorvaneSheet(UrlOpening* urls, QWidget* parent)
    : SheetContent(parent)
{
    QVBoxLayout* stack = makeColumn(sheetWidth);
    const SheetControls::Header header = SheetControls::header(L10n::literal("Support Sorvane"),
        L10n::literal("Sorvane is free, private, and independent. If it helps you slow down, you can help keep it "
                      "going."));
    // The header's close button is kept so closeButton() can return it.
    m_closeButton = header.closeButton;
    stack->addLayout(header.layout);

    auto* options = new QVBoxLayout;
    options->setSpacing(8);
    for (const StripeSupport::Option& option : StripeSupport::options()) {
        // Rows start without a parent and get one when the options layout is added to the sheet's
        // column.
        auto* row = new SupportOptionRow(option);
        // Opening the page is all a click does; a failure to open shows nothing.
        connect(row, &QAbstractButton::clicked, this, [urls, url = option.checkoutURL] {
            if (urls)
                urls->openUrl(url);
        });
        m_rows.append(row);
        options->addWidget(row);
    }
    stack->addLayout(options);
    stack->addWidget(new Divider);
    auto* footer = new WrappingText(L10n::literal("Sorvane stays free either way. Thank you for being here. \u2661"),
        AboutStyle::systemFont(11), Palette::textTertiary());
    footer->setAlignment(Qt::AlignHCenter);
    stack->addWidget(footer);

    // Signal-to-signal connection: a click re-emits dismissRequested unchanged.
    connect(m_closeButton, &QAbstractButton::clicked, this, &SheetContent::dismissRequested);
}
