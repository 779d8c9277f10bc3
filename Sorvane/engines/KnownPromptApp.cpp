/*
 * Maps each KnownPromptApp to a fixed row holding its rotation key, display name and bundle
 * identifiers, and answers lookups both ways: from an app to its strings, and from a bundle
 * identifier back to the app. Every public function goes through info(), which indexes the table
 * by the enum's underlying value, so the rows must stay in the enum's declaration order.
 */
#include "engines/KnownPromptApp.h"

namespace {

struct KnownAppInfo {
    const char* key;
    const char* displayName;
    std::initializer_list<const char*> bundleIDs;
};

const KnownAppInfo& info(KnownPromptApp app)
{
    // Eleven rows, one per enumerator in declaration order; an app may list several identifiers,
    // and any of them is recognised.
    static const std::array<KnownAppInfo, 11> table { {
        { "cursor", "Cursor", { "com.todesktop.230313mzl4w4u92" } },
        { "vscode", "VS Code", { "com.microsoft.VSCode" } },
        { "windsurf", "Windsurf", { "com.codeium.windsurf", "com.exafunction.windsurf" } },
        { "xcode", "Xcode", { "com.apple.dt.Xcode" } },
        { "figma", "Figma", { "com.figma.Desktop" } },
        { "sketch", "Sketch", { "com.bohemiancoding.sketch3", "com.sketch.Sketch" } },
        { "notion", "Notion", { "notion.id", "com.notion.id" } },
        { "obsidian", "Obsidian", { "md.obsidian", "com.obsidian.md" } },
        { "slack", "Slack", { "com.tinyspeck.slackmacgap" } },
        { "teams", "Teams", { "com.microsoft.teams2", "com.microsoft.teams" } },
        { "zoom", "Zoom", { "us.zoom.xos" } },
    } };
    return table[static_cast<std::size_t>(app)];
}

}

QString key(KnownPromptApp app)
{
    return QString::fromLatin1(info(app).key);
}

QString displayName(KnownPromptApp app)
{
    return QString::fromLatin1(info(app).displayName);
}

QStringList bundleIdentifiers(KnownPromptApp app)
{
    QStringList ids;
    for (const char* id : info(app).bundleIDs)
        ids.append(QString::fromLatin1(id));
    return ids;
}

std::optional<KnownPromptApp> knownPromptApp(const QString& bundleID)
{
    // Scans in enum order and returns the first app with an exactly equal, case-sensitive
    // identifier; an empty or unlisted identifier yields nullopt.
    for (KnownPromptApp app : allKnownPromptApps) {
        for (const char* id : info(app).bundleIDs) {
            if (bundleID == QLatin1String(id))
                return app;
        }
    }
    return std::nullopt;
}
