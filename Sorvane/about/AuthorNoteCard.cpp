/*
 * Builds the author's note card: an optional header with a quotation symbol and a title, the fixed
 * paragraphs from paragraphs() as wrapping texts, and a signature view for the author's given name
 * from build configuration. The card paints its own rounded glass background in paintEvent.
 */
#include "about/AuthorNoteCard.h"

#include "BuildConfig.h"
#include "about/AboutStyle.h"
#include "about/AuthorSignatureView.h"
#include "about/WrappingText.h"
#include "design/Palette.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

AuthorNoteCard::AuthorNoteCard(bool showsTitle, QWidget* parent)
    : QWidget(parent)
    , m_showsTitle(showsTitle)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(12);
    // When showsTitle is false the header row is left out, and the body starts at the top margin.
    if (showsTitle) {
        auto* header = new QHBoxLayout;
        header->setSpacing(8);
        header->addWidget(
            new SymbolView(QStringLiteral("quote.opening"), 12, Palette::accent(), SymbolWeight::semibold));
        auto* title = new WrappingText(
            QStringLiteral("A note from me"), AboutStyle::systemFont(13, QFont::DemiBold), Palette::textPrimary());
        header->addWidget(title, 1, Qt::AlignVCenter);
        stack->addLayout(header);
    }
    auto* body = new QVBoxLayout;
    body->setSpacing(10);
    // Paragraphs sit 10 pixels apart, and the signature follows the last one at the same spacing.
    for (const QString& paragraph : paragraphs()) {
        auto* text = new WrappingText(paragraph, AboutStyle::systemFont(12), Palette::textSecondary());
        text->setLineSpacing(2);
        body->addWidget(text);
    }
    m_signature = new AuthorSignatureView(QString::fromUtf8(BuildConfig::authorGivenName));
    // Left alignment keeps the signature at its own width instead of stretching it across the
    // card.
    body->addWidget(m_signature, 0, Qt::AlignLeft);
    stack->addLayout(body);
}

const QStringList& AuthorNoteCard::paragraphs()
{
    // A function-local static is built once, on the first call, and returned by reference for the
    // program's life.
    static const QStringList texts {
        QStringLiteral("AI changed how I work \u2014 for the better and the worse. Tasks that took hours now finish in "
                       "minutes. But I noticed something: I was staying at the desk longer, switching less, and "
                       "skipping breaks without realizing it. Speed became a trap."),
        QStringLiteral("Mindfulness, for me, isn't about doing nothing. It's about noticing when I'm on autopilot. "
                       "Sorvane is my attempt to build that noticing into everyday work \u2014 a quiet signal when "
                       "your rhythm needs a pause, before you burn out."),
        QStringLiteral("I built it for myself first. I hope it helps you too."),
    };
    return texts;
}

void AuthorNoteCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A 16-pixel radius, the same as the privacy card's and larger than the 14 of the control
    // cards and level rows.
    AboutStyle::paintCard(painter, QRectF(rect()), 16, Palette::glassFill(), Palette::hairline());
}
