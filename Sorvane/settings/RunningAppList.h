#pragma once

#include "settings/RunningApplicationSource.h"

#include <QList>

// The applications the picker offers: regular ones with both a name and an acceptable identifier,
// one per identifier (the first one listed keeps its name and icon), in plain code-point order of
// their names, so "Zeta" comes before "alpha".
namespace RunningAppList {

QList<RunningApplicationInfo> pickable(const QList<RunningApplicationInfo>& running);

}
