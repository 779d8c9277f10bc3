/*
 * Builds the hydration card: a drop symbol beside the main instruction, then one step row per cue,
 * all in the hydration colour, with a fixed accessible sentence for the whole card.
 */
#include "recovery/HydrationRecoveryView.h"

#include "design/GlassSurface.h"
#include "design/Palette.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"
#include "recovery/LineSpacedText.h"
#include "recovery/RecoveryStepRow.h"
#include "recovery/RecoveryTypography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HydrationRecoveryView::HydrationRecoveryView(QWidget* parent)
    : GlassCard(18, QMarginsF(14, 14, 14, 14), Palette::hydration(), parent)
    , m_steps { L10n::text("hydration_recovery.step.slow_sip", "Slow sip"),
        L10n::text("hydration_recovery.step.unclench_jaw", "Unclench your jaw"),
        L10n::text("hydration_recovery.step.drop_shoulders", "Drop your shoulders") }
{

    // Assumes GlassCard installed a QVBoxLayout; the cast is unchecked.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setSpacing(10);
    auto* primary = new QHBoxLayout;
    primary->setSpacing(10);
    primary->addWidget(new SymbolView(QStringLiteral("drop.fill"), 20, Palette::hydration(), SymbolWeight::light), 0,
        Qt::AlignVCenter);
    primary->addWidget(new LineSpacedText(L10n::text("hydration_recovery.primary", "Drink a full glass of water."),
                           recoveryFont(12, QFont::Medium), Palette::textSecondary(), 3, Qt::AlignLeading),
        0, Qt::AlignVCenter);
    column->addLayout(primary);

    auto* list = new QVBoxLayout;
    list->setSpacing(6);
    // The rows follow m_steps, so steps() matches what is shown.
    for (const QString& step : m_steps)
        list->addWidget(new RecoveryStepRow(step, Palette::hydration()));
    column->addLayout(list);

    // A fixed sentence: it does not follow the cue list.
    setAccessibleName(L10n::text("hydration_recovery.a11y_label",
        "Hydration recovery. Drink a full glass of water. Slow sip. Unclench your jaw. Drop your shoulders."));
}
