/*
 * One shared zero instance with no buckets, built on first use.
 */
#include "persistence/WeeklyMetrics.h"

const WeeklyMetrics& WeeklyMetrics::empty()
{
    static const WeeklyMetrics metrics;
    return metrics;
}
