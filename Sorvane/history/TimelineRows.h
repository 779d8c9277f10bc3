#pragma once

#include "history/TimelineAssembly.h"

class MessagingEngine;
class TimelineExpandableRow;
class QWidget;

// Builds the row of each kind of moment: its compact line, its detail lines and its accent. The
// rows read the assembled snapshot (reflections and badges) and place their time with the
// messaging engine's relative day phrase.
namespace TimelineRows {

struct Context {
    const TimelineSnapshot& snapshot;
    const MessagingEngine& messaging;
    Date now;
};

TimelineExpandableRow* eventRow(const TimelineEvent& event, const Context& context, QWidget* parent = nullptr);
TimelineExpandableRow* recoveryEventRow(
    const StoredRecoverySession& recovery, const Context& context, QWidget* parent = nullptr);
TimelineExpandableRow* focusEventRow(const FocusGroup& group, const Context& context, QWidget* parent = nullptr);
TimelineExpandableRow* passedEventRow(
    const StoredPassedPrompt& prompt, const Context& context, QWidget* parent = nullptr);

}
