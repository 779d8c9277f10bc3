#pragma once

#include "engines/KnownPromptApp.h"

#include <QString>

// Which copy table speaks for a prompt, and the name it puts into "{app}".
class PromptCopyContext {
public:
    enum class Kind { browser, deepWork, design, communication, meeting, generic, knownApp };

    static PromptCopyContext knownApp(KnownPromptApp app);
    static PromptCopyContext browser(const QString& name);
    static PromptCopyContext deepWork(const QString& name);
    static PromptCopyContext design(const QString& name);
    static PromptCopyContext communication(const QString& name);
    static PromptCopyContext meeting(const QString& name);
    static PromptCopyContext generic(const QString& name);

    Kind kind() const { return m_kind; }
    // Set only for Kind::knownApp.
    std::optional<KnownPromptApp> app() const { return m_app; }

    // The first half of a copy key ("deepWork", "cursor", ...).
    QString rotationKey() const;
    // The table's key in the copy data and in localization keys ("deep_work", "cursor", ...).
    QString tableKey() const;
    // The name put into "{app}".
    QString displayName() const;

    bool operator==(const PromptCopyContext&) const = default;

private:
    PromptCopyContext(Kind kind, QString name, std::optional<KnownPromptApp> app);

    Kind m_kind { Kind::generic };
    QString m_name;
    std::optional<KnownPromptApp> m_app;
};
