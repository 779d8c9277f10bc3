/*
 * Words the break prompt for the apps the user was in. statLine() summarises the featured apps and
 * the session length. copyContext() picks which copy table speaks for an app, and copyTable()
 * loads that table in the current locale. chooseVariant() picks one line from it while avoiding
 * the previous copy key, and fillPlaceholders() puts the values in. Every random pick goes through
 * the injected RandomIndex, so a caller can pass a deterministic one instead of the system
 * generator.
 */
#include "engines/AppAwareMessagingEngine.h"

#include "engines/PromptCopyTables.h"
#include "engines/SmartWorkClassifier.h"
#include "model/L10n.h"

#include <QRandomGenerator>
#include <cmath>

AppAwareMessagingEngine::AppAwareMessagingEngine(RandomIndex randomIndex)
    : m_randomIndex(std::move(randomIndex))
{
}

AppAwareMessagingEngine::RandomIndex AppAwareMessagingEngine::systemRandomIndex()
{
    // Draws from the system generator in [0, count); count must be above 0.
    return [](std::size_t count) {
        return static_cast<std::size_t>(QRandomGenerator::system()->bounded(static_cast<quint64>(count)));
    };
}

std::optional<QString> AppAwareMessagingEngine::statLine(
    const std::vector<PromptAppUsage>& featuredApps, int minutesSinceActivity, double sessionDuration) const
{
    if (featuredApps.empty())
        return std::nullopt;

    // Several string arguments go through one arg() call so that a name containing "%2" stays literal.
    if (featuredApps.size() == 1) {
        QString movement;
        // From 5 idle minutes on, the line adds a note. With the default text, 25 minutes in an
        // app named Mail and 7 idle minutes read "25 min in Mail · little movement lately".
        if (minutesSinceActivity >= 5)
            movement = QStringLiteral(" · ")
                + L10n::text(
                    QStringLiteral("prompt.stat_line.little_movement"), QStringLiteral("little movement lately"));
        const PromptAppUsage& app = featuredApps.front();
        return L10n::text(QStringLiteral("prompt.stat_line.single_app"), QStringLiteral("%1 min in %2%3"))
            .arg(QString::number(app.minutes), app.name, movement);
    }

    QString names;
    if (featuredApps.size() == 2) {
        names = L10n::text(QStringLiteral("prompt.stat_line.two_names"), QStringLiteral("%1 & %2"))
                    .arg(featuredApps[0].name, featuredApps[1].name);
    } else {
        // Every app but the last is comma-joined, so A, B and C give "A, B & C" with the default
        // text.
        QStringList leading;
        for (std::size_t i = 0; i + 1 < featuredApps.size(); ++i)
            leading.append(featuredApps[i].name);
        names = L10n::text(QStringLiteral("prompt.stat_line.many_names"), QStringLiteral("%1 & %2"))
                    .arg(leading.join(QStringLiteral(", ")), featuredApps.back().name);
    }
    // Whole minutes, rounded down but never under 1: 45 s shows 1 and 150 s shows 2.
    const long long sessionMinutes = std::max(1LL, static_cast<long long>(std::trunc(sessionDuration / 60)));
    return L10n::text(QStringLiteral("prompt.stat_line.multi_app"), QStringLiteral("Mostly %1 · %2 min deep"))
        .arg(names, QString::number(sessionMinutes));
}

PromptCopyContext AppAwareMessagingEngine::copyContext(
    const QString& bundleID, const QString& name, std::optional<AppCategory> category) const
{
    // The checks run from most specific to least: a known app's own table, then a browser, then
    // the built-in category, and otherwise the generic table.
    if (const auto app = knownPromptApp(bundleID))
        return PromptCopyContext::knownApp(*app);
    if (SmartWorkClassifier::isWebApp(bundleID))
        return PromptCopyContext::browser(browserDisplayName(bundleID, name));
    if (!category)
        return PromptCopyContext::generic(name);
    switch (*category) {
    case AppCategory::deepWork:
        return PromptCopyContext::deepWork(name);
    case AppCategory::communication:
        return PromptCopyContext::communication(name);
    case AppCategory::meeting:
        return PromptCopyContext::meeting(name);
    case AppCategory::design:
        return PromptCopyContext::design(name);
    }
    // Reached only for a category value outside the listed ones.
    return PromptCopyContext::generic(name);
}

QString AppAwareMessagingEngine::browserDisplayName(const QString& bundleID, const QString& fallback)
{
    static const std::array<std::pair<const char*, const char*>, 7> names { {
        { "com.google.Chrome", "Chrome" },
        { "com.apple.Safari", "Safari" },
        { "company.thebrowser.Browser", "Arc" },
        { "org.mozilla.firefox", "Firefox" },
        { "com.microsoft.edgemac", "Edge" },
        { "com.brave.Browser", "Brave" },
        { "app.zen-browser.zen", "Zen" },
    } };
    for (const auto& [id, name] : names) {
        // The match is exact and case-sensitive; an unlisted browser keeps the name the caller
        // passed.
        if (bundleID == QLatin1String(id))
            return QString::fromLatin1(name);
    }
    return fallback;
}

std::vector<PromptCopyVariant> AppAwareMessagingEngine::copyTable(const PromptCopyContext& context) const
{
    return PromptCopyTables::localized(context.tableKey());
}

AppAwareMessagingEngine::ChosenVariant AppAwareMessagingEngine::chooseVariant(
    const std::vector<PromptCopyVariant>& variants, const QString& key, const std::optional<QString>& avoiding) const
{
    const auto copyKey = [&key](std::size_t index) { return key + QLatin1Char(':') + QString::number(index); };
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        // Example: 3 variants under key "mail", avoiding "mail:1", leave candidates 0 and 2. A
        // random index of 1 then picks variant 2 with copy key "mail:2".
        if (!avoiding || copyKey(i) != *avoiding)
            candidates.push_back(i);
    }
    // Only a one-variant table that was just used leaves nothing; it is repeated then.
    const std::size_t index
        = candidates.empty() ? m_randomIndex(variants.size()) : candidates[m_randomIndex(candidates.size())];
    return { variants.at(index), copyKey(index) };
}

QString AppAwareMessagingEngine::fillPlaceholders(const QString& text, const PromptPlaceholderValues& values)
{
    const std::array<std::pair<QLatin1String, const QString*>, 3> replacements { {
        { QLatin1String("{app}"), &values.app },
        { QLatin1String("{minutes}"), &values.minutes },
        { QLatin1String("{apps}"), &values.apps },
    } };
    QString filled;
    filled.reserve(text.size());
    const QStringView view(text);
    qsizetype position = 0;
    // Walks the text once and tries the placeholders, in table order, only at a "{". A match skips
    // its whole length, so "{app} {x}" yields the app value followed by " {x}" unchanged.
    while (position < view.size()) {
        bool replaced = false;
        if (view[position] == QLatin1Char('{')) {
            const QStringView rest = view.mid(position);
            for (const auto& [placeholder, value] : replacements) {
                if (rest.startsWith(placeholder)) {
                    filled += *value;
                    position += placeholder.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            filled += view[position];
            ++position;
        }
    }
    return filled;
}
