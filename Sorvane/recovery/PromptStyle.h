#pragma once

#include "design/FocusMood.h"
#include "model/RecoveryTriggerLevel.h"

#include <QColor>
#include <QFont>
#include <QString>

// What a prompt looks like at each level: one accent colour for every coloured element, the badge
// label, and the mood of the full-screen backdrop.
namespace PromptStyle {

const QColor& accent(RecoveryTriggerLevel level);
// Not localized; shown in capitals.
QString label(RecoveryTriggerLevel level);
FocusMood backdropMood(RecoveryTriggerLevel level);

// The application font at a size in points (one point is one logical pixel). There is no rounded
// system face here, so the rounded titles use the same family.
QFont font(double pointSize, QFont::Weight weight = QFont::Normal, double letterTracking = 0);

// Hover transitions of the prompt's buttons, whatever the motion setting.
inline constexpr double hoverDuration = 0.22;

}
