#pragma once

#include <QString>

// Title and body of one app-aware prompt text, with its placeholders still in place.
struct PromptCopyVariant {
    QString title;
    QString body;

    bool operator==(const PromptCopyVariant&) const = default;
};
