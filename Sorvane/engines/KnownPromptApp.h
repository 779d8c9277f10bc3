#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The applications whose prompts have a copy table of their own.
enum class KnownPromptApp { cursor, vscode, windsurf, xcode, figma, sketch, notion, obsidian, slack, teams, zoom };

inline constexpr std::array<KnownPromptApp, 11> allKnownPromptApps { KnownPromptApp::cursor, KnownPromptApp::vscode,
    KnownPromptApp::windsurf, KnownPromptApp::xcode, KnownPromptApp::figma, KnownPromptApp::sketch,
    KnownPromptApp::notion, KnownPromptApp::obsidian, KnownPromptApp::slack, KnownPromptApp::teams,
    KnownPromptApp::zoom };

// Rotation key and copy-table key, e.g. "vscode".
QString key(KnownPromptApp app);
// The name put into "{app}", e.g. "VS Code".
QString displayName(KnownPromptApp app);
QStringList bundleIdentifiers(KnownPromptApp app);
// The app recognised by an exact bundle identifier.
std::optional<KnownPromptApp> knownPromptApp(const QString& bundleID);
