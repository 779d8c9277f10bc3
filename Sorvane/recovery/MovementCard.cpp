/*
 * Builds a walk or run break card once, in the constructor: a row with the type's symbol and two
 * fixed lines and, for a run only, a column of three step rows, all added to the column layout
 * that GlassCard provides.
 */
#include "recovery/MovementCard.h"

#include "design/GlassSurface.h"
#include "design/Palette.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"
#include "recovery/LineSpacedText.h"
#include "recovery/RecoveryStepRow.h"
#include "recovery/RecoveryTypography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MovementCard::MovementCard(RecoveryType type, QWidget* parent)
    : GlassCard(18, QMarginsF(14, 14, 14, 14), Qt::transparent, parent)
    , m_type(type == RecoveryType::run ? RecoveryType::run : RecoveryType::walk)
{
    // The cast relies on GlassCard's layout being a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setSpacing(10);

    const bool run = m_type == RecoveryType::run;
    const QColor accent = Palette::color(m_type);
    auto* lead = new QHBoxLayout;
    lead->setSpacing(10);
    lead->addWidget(new SymbolView(symbolName(m_type), 20, accent, SymbolWeight::light), 0, Qt::AlignVCenter);
    const QString lines = run ? L10n::literal("Shoes on.\nLeave the screen behind.")
                              : L10n::literal("Step outside.\nLet your mind rest.");
    lead->addWidget(
        new LineSpacedText(lines, recoveryFont(12, QFont::Medium), Palette::textSecondary(), 3, Qt::AlignLeading), 0,
        Qt::AlignVCenter);
    column->addLayout(lead);

    if (run) {
        auto* steps = new QVBoxLayout;
        steps->setSpacing(6);
        // Shown as they are, untranslated.
        for (const char* step :
            { "Close the laptop", "Easy pace for the first 5 minutes", "Come back when the timer ends" })
            steps->addWidget(new RecoveryStepRow(QString::fromLatin1(step), accent));
        column->addLayout(steps);
    }
}
