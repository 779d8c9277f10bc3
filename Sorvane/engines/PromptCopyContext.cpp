/*
 * Describes which copy table a prompt uses and the name substituted for "{app}". Values come only
 * from the named factories because the constructor is private. Only knownApp() sets an app and
 * takes the name from the app's display name; every other kind keeps the caller's name as given.
 * rotationKey() and tableKey() derive string keys from the kind.
 */
#include "engines/PromptCopyContext.h"

PromptCopyContext::PromptCopyContext(Kind kind, QString name, std::optional<KnownPromptApp> app)
    : m_kind(kind)
    , m_name(std::move(name))
    , m_app(app)
{
}

PromptCopyContext PromptCopyContext::knownApp(KnownPromptApp app)
{
    // The global displayName() is qualified because the member of the same name would otherwise
    // hide it.
    return { Kind::knownApp, ::displayName(app), app };
}

PromptCopyContext PromptCopyContext::browser(const QString& name)
{
    return { Kind::browser, name, std::nullopt };
}

PromptCopyContext PromptCopyContext::deepWork(const QString& name)
{
    return { Kind::deepWork, name, std::nullopt };
}

PromptCopyContext PromptCopyContext::design(const QString& name)
{
    return { Kind::design, name, std::nullopt };
}

PromptCopyContext PromptCopyContext::communication(const QString& name)
{
    return { Kind::communication, name, std::nullopt };
}

PromptCopyContext PromptCopyContext::meeting(const QString& name)
{
    return { Kind::meeting, name, std::nullopt };
}

PromptCopyContext PromptCopyContext::generic(const QString& name)
{
    return { Kind::generic, name, std::nullopt };
}

QString PromptCopyContext::rotationKey() const
{
    switch (m_kind) {
    case Kind::browser:
        return QStringLiteral("browser");
    case Kind::deepWork:
        return QStringLiteral("deepWork");
    case Kind::design:
        return QStringLiteral("design");
    case Kind::communication:
        return QStringLiteral("communication");
    case Kind::meeting:
        return QStringLiteral("meeting");
    case Kind::generic:
        return QStringLiteral("generic");
    case Kind::knownApp:
        // Dereferences m_app, which the knownApp() factory sets whenever it creates this kind.
        return key(*m_app);
    }
    return {};
}

QString PromptCopyContext::tableKey() const
{
    // Localization keys are snake case; only the deep-work table differs from its rotation key.
    return m_kind == Kind::deepWork ? QStringLiteral("deep_work") : rotationKey();
}

QString PromptCopyContext::displayName() const
{
    return m_name;
}
