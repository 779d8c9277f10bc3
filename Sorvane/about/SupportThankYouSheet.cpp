/*
 * Builds the thank-you sheet as one centred column at the sheet width: a drawn badge, a bold title
 * above a wrapping line of secondary text, then the Done button. Clicking Done only emits
 * dismissRequested, so closing the sheet is left to whoever presents it.
 */
#include "about/SupportThankYouSheet.h"

#include "about/AboutStyle.h"
#include "about/SheetControls.h"
#include "about/WrappingText.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "model/L10n.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

SupportThankYouSheet::SupportThankYouSheet(QWidget* parent)
    : SheetContent(parent)
{
    QVBoxLayout* stack = makeColumn(sheetWidth);
    // The badge paints its own glyph, centred in whatever bounds it is given, in the accent colour
    // at system font size 22.
    stack->addWidget(SheetControls::badge([](QPainter& painter, const QRectF& bounds) {
        painter.setFont(AboutStyle::systemFont(22));
        painter.setPen(Palette::accent());
        painter.drawText(bounds, Qt::AlignCenter, QStringLiteral("\u2661"));
    }),
        0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(SheetControls::label(L10n::literal("Thank you"), AboutStyle::systemFont(16, QFont::DemiBold),
                         Palette::textPrimary()),
        0, Qt::AlignHCenter);
    // A WrappingText rather than a label, so the sentence wraps inside the column and the column
    // grows to its full height.
    auto* line = new WrappingText(L10n::literal("Your support helps keep Sorvane free, independent, and improving."),
        AboutStyle::systemFont(12), Palette::textSecondary());
    line->setAlignment(Qt::AlignHCenter);
    line->setLineSpacing(2);
    texts->addWidget(line);
    stack->addLayout(texts);
    m_doneButton = SheetControls::doneButton();
    stack->addWidget(m_doneButton);
    connect(m_doneButton, &QAbstractButton::clicked, this, &SheetContent::dismissRequested);
}
