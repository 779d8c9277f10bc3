/*
 * Lays out a 5 px dot at 70% opacity of the given colour beside a 12 px label, pushed left by a
 * trailing stretch. The text is also stored, so text() returns it without reading the label.
 */
#include "recovery/RecoveryStepRow.h"

#include "design/Palette.h"
#include "recovery/FilledCircle.h"
#include "recovery/RecoveryTypography.h"

#include <QHBoxLayout>
#include <QLabel>

RecoveryStepRow::RecoveryStepRow(const QString& text, const QColor& dotColor, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new FilledCircle(dotSide, withOpacity(dotColor, 0.7), this), 0, Qt::AlignVCenter);
    row->addWidget(recoveryLabel(text, recoveryFont(12), Palette::textPrimary(), this), 0, Qt::AlignVCenter);
    row->addStretch(1);
}

QString RecoveryStepRow::text() const
{
    return m_text;
}
