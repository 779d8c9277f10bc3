/*
 * Builds the stretch card from a routine: a title row with the routine's name and a "Show another"
 * button, above a column of step rows. The button only emits showAnotherRequested; the owner
 * answers with setRoutine, which renames the title and rebuilds the steps. The constructor and
 * setRoutine share that rebuild through fillSteps, so the rows always come from the current
 * routine.
 */
#include "recovery/StretchRoutineCard.h"

#include "design/CharacterHoverIconView.h"
#include "design/GenericHoverIcon.h"
#include "design/GlassSurface.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"
#include "model/L10n.h"
#include "recovery/RecoveryStepRow.h"
#include "recovery/RecoveryTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

StretchRoutineCard::StretchRoutineCard(StretchRoutine routine, QWidget* parent)
    : GlassCard(18, QMarginsF(14, 14, 14, 14), Qt::transparent, parent)
    , m_routine(routine)
{
    // The static cast assumes the layout GlassCard installed is a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_title = recoveryLabel(displayName(routine), recoveryFont(11, QFont::DemiBold), Palette::textTertiary());
    titleRow->addWidget(m_title, 0, Qt::AlignVCenter);
    // The fixed gap plus the stretch push the button to the right edge while keeping it at least 8
    // away from the title.
    titleRow->addSpacing(8);
    titleRow->addStretch(1);

    m_showAnother = new InteractiveButton(InteractiveHighlightShape::roundedRect(8));
    auto* label = new QHBoxLayout(m_showAnother);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(4);
    m_icon = new PlayfulHoverIcon(QStringLiteral("arrow.triangle.2.circlepath"), false, PlayfulHoverMotion::inferred(),
        PlayfulHoverIntensity::normal, SymbolFont { 10, SymbolWeight::semibold }, Palette::textSecondary(), 12.0);
    label->addWidget(m_icon, 0, Qt::AlignVCenter);
    label->addWidget(
        recoveryLabel(L10n::literal("Show another"), recoveryFont(11, QFont::Medium), Palette::textSecondary()), 0,
        Qt::AlignVCenter);
    m_showAnother->setAccessibleName(L10n::literal("Show another stretch routine"));
    // The button's chrome drives the icon's hover motion, so hovering anywhere on the button,
    // label included, plays it.
    connect(m_showAnother->chrome(), &InteractiveButtonChrome::hoverChanged, m_icon, &PlayfulHoverIcon::setHovering);
    connect(m_showAnother, &QAbstractButton::clicked, this, &StretchRoutineCard::showAnotherRequested);
    titleRow->addWidget(m_showAnother, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    m_steps = new QVBoxLayout;
    m_steps->setSpacing(6);
    column->addLayout(m_steps);
    fillSteps();
}

void StretchRoutineCard::setRoutine(StretchRoutine routine)
{
    // With the same routine the rows are not torn down and rebuilt.
    if (m_routine == routine)
        return;
    m_routine = routine;
    m_title->setText(displayName(routine));
    fillSteps();
}

QString StretchRoutineCard::title() const
{
    return m_title->text();
}

QStringList StretchRoutineCard::stepTexts() const
{
    QStringList texts;
    // Reads back from the rows actually shown, skipping any layout item that is not a step row.
    for (int i = 0; i < m_steps->count(); ++i) {
        if (auto* row = qobject_cast<RecoveryStepRow*>(m_steps->itemAt(i)->widget()))
            texts.append(row->text());
    }
    return texts;
}

void StretchRoutineCard::fillSteps()
{
    // takeAt(0) returns null once the layout is empty, which ends the loop; taking an item out of
    // a layout frees neither the item nor its widget, so both are deleted here.
    while (QLayoutItem* item = m_steps->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& step : steps(m_routine))
        m_steps->addWidget(new RecoveryStepRow(step, Palette::stretch()));
}
