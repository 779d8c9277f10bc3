/*
 * Tests the SessionEndReason raw-value round trip and the session log helpers, capturing output
 * from the session logging category. Parsing must be the exact, case-sensitive inverse of
 * rawValue. The session-end and interrupt lines are logged at info level and the skipped-trigger
 * line at debug. Doubles are printed with six decimals and trigger levels as integers.
 */
#include "sensing/SessionEndReason.h"
#include "support/DomainPrinters.h"
#include "support/LogCapture.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

TEST(SessionEndReasonTest, ParsesExactlyItsRawValues)
{
    for (SessionEndReason reason : allCases<SessionEndReason>())
        EXPECT_EQ(fromRawValue<SessionEndReason>(rawValue(reason)), reason);
    EXPECT_EQ(rawValue(SessionEndReason::lockOrSleep), "lockOrSleep");
    EXPECT_EQ(fromRawValue<SessionEndReason>(u"userPaused"), SessionEndReason::userPaused);
    // Case matters: a differently capitalised string, or an empty one, does not parse.
    EXPECT_EQ(fromRawValue<SessionEndReason>(u"UserPaused"), std::nullopt);
    EXPECT_EQ(fromRawValue<SessionEndReason>(u""), std::nullopt);
}

TEST(SessionEndReasonTest, WritesTheSessionLogLines)
{
    LogCapture log("com.sorvane.app.Session");
    logSessionEnded(SessionEndReason::manual, 1500.5);
    logTriggerSkipped(QStringLiteral("post_return_grace"), 42.25);
    logInterruptOutcome(QStringLiteral("visible"), RecoveryTriggerLevel::immersive);
    logInterruptOutcome(QStringLiteral("banner"), RecoveryTriggerLevel::light);
    const QList<LogCapture::Entry> entries = log.entries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].type, QtInfoMsg);
    EXPECT_EQ(entries[0].message, "Session ended reason=manual durationSec=1500.500000");
    EXPECT_EQ(entries[1].type, QtDebugMsg);
    EXPECT_EQ(entries[1].message, "Trigger skipped reason=post_return_grace effectiveMin=42.250000");
    EXPECT_EQ(entries[2].type, QtInfoMsg);
    // The trigger level is printed as its integer value: immersive as 4, light as 1.
    EXPECT_EQ(entries[2].message, "Interrupt outcome=visible level=4");
    EXPECT_EQ(entries[3].message, "Interrupt outcome=banner level=1");
}

TEST(SessionEndReasonTest, DisabledLevelsWriteNothing)
{
    LogCapture log("com.sorvane.app.Session");
    // Turns off only the debug level, so the info line below is still captured.
    QLoggingCategory::setFilterRules(QStringLiteral("com.sorvane.app.Session.debug=false"));
    logTriggerSkipped(QStringLiteral("post_return_grace"), 1);
    logSessionEnded(SessionEndReason::idleTimeout, 1);
    // Filter rules apply to the whole process, so they are cleared to keep later tests on default
    // output.
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(log.messages(), QStringList { "Session ended reason=idleTimeout durationSec=1.000000" });
}
