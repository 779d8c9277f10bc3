/*
 * Builds the eyes break card: a left-aligned header over a row of three equal chips, each a small
 * prefix line, a large number and a unit line. A single accessible name then speaks the whole rule
 * as a sentence.
 */
#include "recovery/EyesRecoveryView.h"

#include "design/GlassSurface.h"
#include "design/Palette.h"
#include "design/TabularFigures.h"
#include "model/L10n.h"
#include "recovery/RecoveryTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Returns an unparented chip, which the caller's layout takes over. The number is always set to
// 20, so the three chips differ only in their prefix and unit texts.
QWidget* chip(const QString& prefix, const QString& unit)
{
    auto* chip = new QWidget;
    // Every chip takes an equal share of the row, whatever its texts measure.
    chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(chip);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    // A chip without a prefix keeps an invisible line, so that all three numbers share one row.
    auto* prefixLabel = recoveryLabel(prefix.isEmpty() ? QStringLiteral(" ") : prefix, recoveryFont(9, QFont::Medium),
        prefix.isEmpty() ? QColor(Qt::transparent) : Palette::textTertiary());
    // The fixed 12-pixel heights of the prefix and unit lines keep the large numbers level across
    // the chips, whatever their fonts measure.
    prefixLabel->setFixedHeight(12);
    QLabel* number = new TabularFiguresLabel;
    number->setFont(recoveryFont(22, QFont::Light));
    setLabelColor(number, Palette::eyes());
    number->setText(QStringLiteral("20"));
    auto* unitLabel = recoveryLabel(unit, recoveryFont(10, QFont::Medium), Palette::textSecondary());
    unitLabel->setFixedHeight(12);
    for (QLabel* label : { prefixLabel, number, unitLabel }) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    return chip;
}

}

EyesRecoveryView::EyesRecoveryView(QWidget* parent)
    : GlassCard(18, QMarginsF(14, 14, 14, 14), Qt::transparent, parent)
{

    // Relies on GlassCard having installed a QVBoxLayout; the static_cast does no check.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setSpacing(12);
    auto* header = recoveryLabel(L10n::text("eyes_recovery.rule_header", "20-20-20 rule"),
        recoveryFont(11, QFont::DemiBold), Palette::textTertiary());
    header->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    column->addWidget(header);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(0);
    // A stretch of 1 on each chip, together with its Ignored horizontal policy, splits the row
    // into equal thirds.
    chips->addWidget(
        chip(L10n::text("eyes_recovery.chip.every", "Every"), L10n::text("eyes_recovery.chip.minutes", "min")), 1);
    chips->addWidget(chip({}, L10n::text("eyes_recovery.chip.feet", "feet")), 1);
    chips->addWidget(chip({}, L10n::text("eyes_recovery.chip.seconds", "sec")), 1);
    column->addLayout(chips);

    setAccessibleName(L10n::text("eyes_recovery.a11y_label",
        "Eyes recovery. 20-20-20 rule: every 20 minutes, look 20 feet away for 20 seconds."));
}
