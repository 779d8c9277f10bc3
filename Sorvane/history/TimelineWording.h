#pragma once

#include "model/CognitiveLoadLevel.h"
#include "model/Date.h"
#include "model/ReflectionOutcome.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

struct DayBucket;
struct FocusGroup;
class StoredRecoverySession;

// Every text of the "Recent moments" list: day headers, durations, and the titles, captions and
// detail lines of the three kinds of row. Pure functions of their inputs and `now`.
namespace TimelineWording {

// "<1 min", "25 min", "2h", "1h 5m"; leftover seconds are dropped, never carried into a minute.
QString durationText(double seconds);

// "Today", "Yesterday", a weekday within the last week, else "Mon, Mar 4" in the user's locale.
QString dayLabel(Date day, Date now);

// The day header's parts after the label, each empty when hidden: "·", "1h 5m focus", "· 2 breaks",
// "· 3 passed by".
struct DayHeader {
    QString label;
    QString separator;
    QString focus;
    QString breaks;
    QString passed;
};
DayHeader dayHeader(const DayBucket& bucket, Date now);
// "Today, 1h 5m focus, 2 breaks".
QString dayAccessibilityLabel(const DayBucket& bucket, Date now);

// "A long walk outside", "A run break", ...; by type, completion and length.
QString recoveryTitle(const StoredRecoverySession& recovery);
// The expanded lines: how long of how long planned, how the user felt, when it started.
QStringList recoveryDetailLines(const StoredRecoverySession& recovery, std::optional<ReflectionOutcome> outcome);

// An FNV-1a hash of the id's bytes: the same for one id in every run and process.
quint64 stableHash(const QUuid& id);
// "Deep focus in Xcode", "Briefly in Figma", "Meeting in Zoom".
QString focusCaption(const FocusGroup& group);
// "· 1h 5m".
QString focusDurationText(const FocusGroup& group);
bool ranHot(const FocusGroup& group);
// The level named in the detail; none for a peak of 0.
std::optional<CognitiveLoadLevel> peakLevel(qint64 peakLoad);
QStringList focusDetailLines(const FocusGroup& group, const QString& caption);

// "A light nudge — you stayed with the work."
QString passedPromptDetail(qint64 levelRawValue);

// "Monday 3:45 PM", the last line of every detail.
QString startLine(Date date);
// "Mon, Mar 4, 3:45 PM", the tooltip of a row's time phrase.
QString timeTooltip(Date date);

struct Chip {
    QString symbol;
    QString text;
    QColor color;
};
Chip reflectionChip(ReflectionOutcome outcome);

}
