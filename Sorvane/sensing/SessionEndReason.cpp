/*
 * Builds the session category's log lines as key=value pairs, with enums written by their raw
 * names and doubles in fixed six-digit form.
 */
#include "sensing/SessionEndReason.h"

#include "model/Logging.h"

namespace {

// Doubles are written the way printf's %f does: six digits after the point.
QString fixed(double value)
{
    // For example, 2.5 becomes "2.500000".
    return QString::number(value, 'f', 6);
}

}

void logTriggerSkipped(const QString& reason, double effectiveMinutes)
{
    if (!lcSession().isDebugEnabled())
        return;
    // noquote and nospace keep the line as plain key=value text, without quotes around strings or
    // spaces between the parts.
    qCDebug(lcSession).noquote().nospace()
        << "Trigger skipped reason=" << reason << " effectiveMin=" << fixed(effectiveMinutes);
}

void logSessionEnded(SessionEndReason reason, double durationSec)
{
    if (!lcSession().isInfoEnabled())
        return;
    qCInfo(lcSession).noquote().nospace()
        << "Session ended reason=" << rawValue(reason) << " durationSec=" << fixed(durationSec);
}

void logInterruptOutcome(const QString& outcome, RecoveryTriggerLevel level)
{
    if (!lcSession().isInfoEnabled())
        return;
    qCInfo(lcSession).noquote().nospace() << "Interrupt outcome=" << outcome << " level=" << rawValue(level);
}
