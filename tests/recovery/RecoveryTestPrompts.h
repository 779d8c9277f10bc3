/*
 * Builds one walk prompt per trigger level with fixed text and a 600-second duration. Unless
 * withContext is false, it also carries three featured apps and a stat line, so views and gallery
 * pictures can be checked against the same content.
 */
#pragma once

#include "model/RecoveryPrompt.h"

#include <QUuid>

// Prompts as the messaging engine composes them, for the recovery views' tests and gallery.
namespace RecoveryTestPrompts {

inline RecoveryPrompt make(RecoveryTriggerLevel level, bool withContext = true)
{
    RecoveryPrompt prompt;
    // A name-based UUID from the null namespace and the level's number, so a given level yields
    // the same id on every run.
    prompt.id = QUuid::createUuidV5(QUuid(), QStringLiteral("prompt-%1").arg(int(level)));
    prompt.level = level;
    prompt.title = QStringLiteral("You've been deep in focus for 52 minutes");
    prompt.message = QStringLiteral(
        "A short walk now resets your attention and keeps the afternoon sharp. Step away for a few minutes.");
    prompt.recoveryType = RecoveryType::walk;
    prompt.duration = 600;
    if (withContext) {
        prompt.featuredApps = {
            { QStringLiteral("com.microsoft.VSCode"), QStringLiteral("Code"), 31 },
            { QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"), 12 },
            { QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Slack"), 9 },
        };
        prompt.statLine = QStringLiteral("52 min focus · 38 switches");
    }
    return prompt;
}

}
