/*
 * Derives the focus stretch length only from the dates passed in; it reads no tracker state.
 */
#include "sensing/PassiveFocusTracker.h"

#include <algorithm>

double PassiveFocusTracker::focusSeconds(
    std::optional<Date> sessionStartedAt, Date lastBreakAt, std::optional<Date> focusAnchorAt, Date now) const
{
    if (!sessionStartedAt)
        return 0;
    // For example, with anchor 100, last break 150 and session start 50, the anchor is stale, so
    // the stretch starts at 150.
    Date start
        = (focusAnchorAt && *focusAnchorAt >= lastBreakAt) ? *focusAnchorAt : std::max(*sessionStartedAt, lastBreakAt);
    return std::max(0.0, now - start);
}
