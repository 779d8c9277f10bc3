#pragma once

#include "engines/MessagingEngine.h"
#include "engines/PromptCopyContext.h"
#include "engines/PromptCopyVariant.h"
#include "model/AppCategory.h"
#include "model/PromptAppUsage.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// The values of the placeholders of one prompt: "{app}", "{minutes}" and "{apps}".
struct PromptPlaceholderValues {
    QString app;
    QString minutes;
    QString apps;
};

// The app-aware half of prompt wording: which copy table speaks for an app, which of its variants is
// used, and the session's statistics line.
class AppAwareMessagingEngine {
public:
    // Returns a uniformly drawn index in [0, count); count is never 0.
    using RandomIndex = std::function<std::size_t(std::size_t count)>;

    explicit AppAwareMessagingEngine(RandomIndex randomIndex = systemRandomIndex());

    static RandomIndex systemRandomIndex();

    std::optional<QString> statLine(
        const std::vector<PromptAppUsage>& featuredApps, int minutesSinceActivity, double sessionDuration) const;

    // bundleID is normalized; category is the app's built-in category, if any.
    PromptCopyContext copyContext(
        const QString& bundleID, const QString& name, std::optional<AppCategory> category) const;

    static QString browserDisplayName(const QString& bundleID, const QString& fallback);

    // The context's table in the current locale.
    std::vector<PromptCopyVariant> copyTable(const PromptCopyContext& context) const;

    struct ChosenVariant {
        PromptCopyVariant variant;
        QString copyKey;
    };
    // A random variant whose copy key ("<key>:<index>") differs from the previous one. The table must not
    // be empty.
    ChosenVariant chooseVariant(const std::vector<PromptCopyVariant>& variants, const QString& key,
        const std::optional<QString>& avoiding) const;

    // Replaces every known placeholder in one pass: inserted values are never scanned again, and braces
    // that form no known placeholder stay as they are.
    static QString fillPlaceholders(const QString& text, const PromptPlaceholderValues& values);

    const MessagingEngine& messagingEngine() const { return m_messagingEngine; }

private:
    MessagingEngine m_messagingEngine;
    RandomIndex m_randomIndex;
};
