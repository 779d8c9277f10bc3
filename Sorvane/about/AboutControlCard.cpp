/*
 * Builds one About-page card as a vertical stack of an accent symbol, a semibold title and a
 * wrapping detail, and supplies the static list of card contents that AboutView lays out in a
 * grid. The card paints its own rounded glass background in paintEvent; the layout only places the
 * children.
 */
#include "about/AboutControlCard.h"

#include "about/AboutStyle.h"
#include "about/WrappingText.h"
#include "design/Palette.h"
#include "design/SymbolCatalog.h"

#include <QPainter>
#include <QVBoxLayout>

AboutControlCard::AboutControlCard(const QString& symbol, const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_title(title)
{
    // The 14-pixel margins equal the corner radius painted in paintEvent, so the content clears
    // the rounded corners.
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(8);
    stack->addWidget(new SymbolView(symbol, 16, Palette::accent()), 0, Qt::AlignLeft);
    stack->addWidget(new WrappingText(title, AboutStyle::systemFont(12, QFont::DemiBold), Palette::textPrimary()));
    auto* detailText = new WrappingText(detail, AboutStyle::systemFont(10.5), Palette::textSecondary());
    detailText->setLineSpacing(1.5);
    stack->addWidget(detailText);
    // The trailing stretch takes any spare height below the detail, so in a grid row where the
    // other card is taller this card's texts stay at the top.
    stack->addStretch(1);
    setMinimumHeight(minimumCardHeight);
    setAccessibleName(title);
}

const QList<AboutControlCard::Content>& AboutControlCard::aboutCards()
{
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid for the program's life; AboutView places entry i at row i / 2, column i % 2.
    static const QList<Content> cards {
        { QStringLiteral("scale.3d"), QStringLiteral("Sensitivity"),
            QStringLiteral("Gentle, Balanced, or Strict. Shapes fatigue levels and when break prompts appear.") },
        { QStringLiteral("app.badge.checkmark"), QStringLiteral("Monitored apps"),
            QStringLiteral("Pick which apps count as focused work.") },
        { QStringLiteral("quote.bubble"), QStringLiteral("Voice"),
            QStringLiteral("Coach, Stoic, Poet, or Companion \u2014 pick what nudges feel like.") },
        { QStringLiteral("figure.walk.motion"), QStringLiteral("Recovery menu"),
            QStringLiteral("Walk, Stretch, Hydrate, Eyes, Breathe \u2014 start any from the popover.") },
    };
    return cards;
}

void AboutControlCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole widget with a 14-pixel radius; the border takes paintCard's default
    // half-pixel width.
    AboutStyle::paintCard(painter, QRectF(rect()), 14, Palette::glassFill(), Palette::hairline());
}
