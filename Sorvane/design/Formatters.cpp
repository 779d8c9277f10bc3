#include "design/Formatters.h"

#include "model/DurationText.h"

// The views and the core's own wording (the status tooltip) must read the same, so both use one
// implementation.
QString formatMinutes(double seconds) { return DurationText::compactMinutes(seconds); }

QString formatDuration(double seconds) { return DurationText::countdown(seconds); }
