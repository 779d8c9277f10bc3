#pragma once

#include "model/Date.h"

#include <QString>

class ActivityTrace;

// The recorded office day in tests/fixtures/workday.jsonl (made by make_workday_trace.py beside it):
// Tuesday 10 March 2026 in Europe/Berlin, 09:00 to 17:00.
namespace WorkdayFixture {

constexpr const char* timeZone = "Europe/Berlin";

QString tracePath();
// Loaded once per process; fails the calling test when the file cannot be read.
const ActivityTrace& trace();

// A local time of that day in its time zone, whatever zone the caller has pinned.
Date at(int hour, int minute, int second = 0);

}
