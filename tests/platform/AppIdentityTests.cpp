/*
 * Tests how window and application names seen on a Linux desktop become canonical bundle
 * identifiers. AppAliases loads a JSON object mapping each canonical identifier to a list of
 * aliases and answers lookups without regard to case. The built-in table also maps browser web-app
 * window names by pattern. DesktopAppResolver combines those aliases with a DesktopEntryIndex read
 * from .desktop files. The fixture installs a small set of entries in temporary XDG directories,
 * so each resolution rule can be reached with recorded window properties and checked in its order.
 */
#include "engines/SmartWorkClassifier.h"
#include "model/L10n.h"
#include "model/MonitoredApp.h"
#include "platform/AppAliases.h"
#include "platform/DesktopAppResolver.h"
#include "platform/DesktopEntryIndex.h"
#include "platform/WindowProperties.h"
#include "sensing/BundleIdentifier.h"
#include "support/PlatformTestKit.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace {

// The first id has its own entry in the built-in table. The second reaches a canonical name only
// through the pattern mapping.
const QString meetAppId = QStringLiteral("kjgfgldnnfoeklkmfkjfagphfepbbdan");
const QString otherAppId = QStringLiteral("abcdefghijklmnopabcdefghijklmnop");

}

TEST(AppAliasesTest, LoadsATableAndRejectsMalformedOnes)
{
    // Two keys: one with two aliases and one with an empty list, which still loads.
    std::optional<AppAliases> aliases
        = AppAliases::fromJson(R"({"com.example.Editor": ["editor", "Editor-Flatpak"], "org.example.B": []})");
    ASSERT_TRUE(aliases);
    EXPECT_EQ(aliases->canonical("editor"), "com.example.Editor");
    // Lookup ignores case, so "EDITOR" and "editor-flatpak" resolve like their stored spellings.
    EXPECT_EQ(aliases->canonical("EDITOR"), "com.example.Editor");
    EXPECT_EQ(aliases->canonical("editor-flatpak"), "com.example.Editor");
    EXPECT_EQ(aliases->canonical("com.example.editor"), std::nullopt) << "an identifier is no alias of itself";
    // aliasesOf returns aliases in their stored spelling and order. An unknown key gives an empty
    // list.
    EXPECT_THAT(aliases->aliasesOf("com.example.Editor"), testing::ElementsAre("editor", "Editor-Flatpak"));
    EXPECT_TRUE(aliases->aliasesOf("org.unknown").isEmpty());

    struct Case {
        const char* json;
        AppAliases::LoadError error;
    };
    // An array, truncated JSON, a string value and a non-string array element all report
    // notAnObject. "x" and "X" under two keys conflict because lookup ignores case.
    const Case cases[] = {
        { "[]", AppAliases::LoadError::notAnObject },
        { "{", AppAliases::LoadError::notAnObject },
        { R"({"a": "b"})", AppAliases::LoadError::notAnObject },
        { R"({"a": [1]})", AppAliases::LoadError::notAnObject },
        { R"({"a": ["x"], "b": ["X"]})", AppAliases::LoadError::conflictingAlias },
    };
    for (const Case& c : cases) {
        // Value-initialised, so the check below only passes if fromJson writes the expected error.
        AppAliases::LoadError error {};
        EXPECT_FALSE(AppAliases::fromJson(c.json, &error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(AppAliasesTest, ChromeWebAppsMapToChromeAppIdentifiers)
{
    const AppAliases& aliases = AppAliases::builtIn();
    struct Case {
        QString alias;
        std::optional<QString> canonical;
    };
    // The profile-suffixed window name, the prefixed desktop ID and the crx_ instance all map to
    // the same app identifier. Only the exact id form is accepted: a short id, a trailing path
    // part or an upper-case id map to nothing, even though plain alias lookup ignores case.
    const Case cases[] = {
        { "chrome-" + otherAppId + "-Default", "com.google.Chrome.app." + otherAppId },
        { "chrome-" + otherAppId + "-Profile_1", "com.google.Chrome.app." + otherAppId },
        { "com.google.Chrome.flextop.chrome-" + otherAppId + "-Default", "com.google.Chrome.app." + otherAppId },
        { "crx_" + otherAppId, "com.google.Chrome.app." + otherAppId },
        // Meet is named in the table.
        { "crx_" + meetAppId, "com.google.Chrome.app.Default" },
        { "chrome-" + meetAppId + "-Default", "com.google.Chrome.app.Default" },
        { "chrome-short-Default", std::nullopt },
        { "crx_" + otherAppId + "/../x", std::nullopt },
        { "chrome-" + otherAppId.toUpper() + "-Default", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(aliases.canonical(c.alias), c.canonical) << c.alias.toStdString();
}

// Every identifier the table maps to is one the classifier's tables or the default monitored apps know;
// a typo would silently make an application unknown.
TEST(AppAliasesTest, BuiltInTableNamesOnlyKnownIdentifiers)
{
    const AppAliases& aliases = AppAliases::builtIn();
    // A floor on the size, so a badly loaded or empty table cannot pass the loop below without
    // checking anything.
    EXPECT_GT(aliases.size(), 50);

    QSet<QString> known = SmartWorkClassifier::browserBundleIDs() | SmartWorkClassifier::nonWorkBundleIDs()
        | SmartWorkClassifier::utilityBundleIDs();
    for (auto it = SmartWorkClassifier::knownWorkApps().keyBegin(); it != SmartWorkClassifier::knownWorkApps().keyEnd();
         ++it)
        known.insert(*it);
    for (const MonitoredApp& app : MonitoredApp::defaultApps())
        known.insert(app.bundleIdentifier);

    // The resource is parsed directly to get its key list.
    QFile file(":/platform/app-aliases.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    for (const QString& canonical : table.keys()) {
        EXPECT_TRUE(known.contains(canonical)) << canonical.toStdString();
        EXPECT_TRUE(BundleIdentifier::isAcceptable(canonical)) << canonical.toStdString();
        // Each alias must resolve back to its own key, which also catches an alias listed under
        // two keys.
        for (const QString& alias : aliases.aliasesOf(canonical))
            EXPECT_EQ(aliases.canonical(alias), canonical) << alias.toStdString();
    }
}

TEST(AppAliasesTest, LinuxBuildsOfKnownApplicationsHaveAliases)
{
    // The desktop IDs or window classes these applications use on Linux.
    struct Case {
        const char* alias;
        const char* canonical;
    };
    // Includes case variants, package-style names and desktop environment tools. The tools map
    // onto the identifiers the classifier uses for their counterparts.
    const Case cases[] = {
        { "code", "com.microsoft.VSCode" },
        { "code-oss", "com.microsoft.VSCode" },
        { "com.visualstudio.code", "com.microsoft.VSCode" },
        { "cursor", "com.todesktop.230313mzl4w4u92" },
        { "windsurf", "com.codeium.windsurf" },
        { "obsidian", "md.obsidian" },
        { "com.slack.Slack", "com.tinyspeck.slackmacgap" },
        { "Slack", "com.tinyspeck.slackmacgap" },
        { "Zoom", "us.zoom.xos" },
        { "google-chrome", "com.google.Chrome" },
        { "Google-chrome", "com.google.Chrome" },
        { "app.zen_browser.zen", "app.zen-browser.zen" },
        { "firefox", "org.mozilla.firefox" },
        { "firefox-esr", "org.mozilla.firefox" },
        { "microsoft-edge", "com.microsoft.edgemac" },
        { "brave-browser", "com.brave.Browser" },
        { "vivaldi-stable", "com.vivaldi.Vivaldi" },
        { "opera", "com.operasoftware.Opera" },
        { "spotify", "com.spotify.client" },
        { "com.valvesoftware.Steam", "com.valvesoftware.steam" },
        { "org.gnome.Nautilus", "com.apple.finder" },
        { "org.kde.dolphin", "com.apple.finder" },
        { "org.gnome.Settings", "com.apple.systemsettings" },
        { "org.gnome.Calculator", "com.apple.calculator" },
        { "org.gnome.SystemMonitor", "com.apple.ActivityMonitor" },
        { "org.gnome.Loupe", "com.apple.Preview" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppAliases::builtIn().canonical(c.alias), c.canonical) << c.alias;
}

// The resolver on recorded window properties, against a small installed set.
class DesktopAppResolverTest : public testing::Test {
protected:
    // XDG_DATA_DIRS points at an empty temporary directory, so entries installed on the test
    // machine cannot change the results.
    DesktopAppResolverTest()
        : m_dataDirs("XDG_DATA_DIRS", m_system.path().toUtf8())
    {
        // Set to German so the Name[de] line of the file manager entry is the name reported.
        L10n::setLocale(QLocale(QStringLiteral("de_DE")));
        const QString apps = m_xdg.dataHome() + "/applications/";
        writeTextFile(apps + "org.gnome.Nautilus.desktop",
            "[Desktop Entry]\nType=Application\nName=Files\nName[de]=Dateien\nExec=nautilus --new-window %U\n");
        writeTextFile(apps + "org.example.Editor.desktop",
            "[Desktop Entry]\nType=Application\nName=Example Editor\nExec=/opt/example/editor %F\n"
            "StartupWMClass=ExampleEditor\n");
        writeTextFile(apps + "code.desktop",
            "[Desktop Entry]\nType=Application\nName=Visual Studio Code\nExec=/usr/share/code/code %F\n"
            "StartupWMClass=Code\n");
        // A hidden second entry with the same StartupWMClass. The window-class case below expects
        // the shown entry to win.
        writeTextFile(apps + "code-url-handler.desktop",
            "[Desktop Entry]\nType=Application\nName=Visual Studio Code - URL Handler\nNoDisplay=true\n"
            "Exec=/usr/share/code/code --open-url %U\nStartupWMClass=Code\n");
        writeTextFile(apps + "mpv.desktop", "[Desktop Entry]\nType=Application\nName=mpv Media Player\nExec=mpv %U\n");
        // Both tools start the same program, so matching by executable cannot choose between them.
        writeTextFile(apps + "tool-a.desktop", "[Desktop Entry]\nType=Application\nName=Tool A\nExec=python3 a.py\n");
        writeTextFile(apps + "tool-b.desktop", "[Desktop Entry]\nType=Application\nName=Tool B\nExec=python3 b.py\n");
        // The desktop ID contains a space, which is not an acceptable identifier, though the
        // entry's name is still used.
        writeTextFile(
            apps + "bad id.desktop", "[Desktop Entry]\nType=Application\nName=Bad Tool\nStartupWMClass=badtool\n");
        // Built after the entries exist. Later file changes are only seen after refresh, as the
        // last test checks.
        m_index = std::make_unique<DesktopEntryIndex>();
        // Takes the index by dereference, and the last test shows the resolver follows a refreshed
        // index without being rebuilt.
        m_resolver = std::make_unique<DesktopAppResolver>(*m_index, AppAliases::builtIn());
    }
    // Resets the locale so later tests do not inherit German names.
    ~DesktopAppResolverTest() override { L10n::setLocale(QLocale()); }

    TempXdgDirs m_xdg;
    QTemporaryDir m_system;
    // Declared after m_system, so that directory exists before its path is exported.
    ScopedEnvironmentVariable m_dataDirs;
    std::unique_ptr<DesktopEntryIndex> m_index;
    std::unique_ptr<DesktopAppResolver> m_resolver;
};

TEST_F(DesktopAppResolverTest, ResolvesWindowsInRuleOrder)
{
    struct Case {
        const char* why;
        WindowProperties window;
        std::optional<QString> identifier;
        std::optional<QString> name;
    };
    auto wmClass = [](const char* instance, const char* klass) {
        WindowProperties window;
        window.wmClassInstance = QString::fromUtf8(instance);
        window.wmClassClass = QString::fromUtf8(klass);
        return window;
    };
    // Takes a pointer to one string member and sets it on a copy, so one helper can fill any
    // field.
    auto with = [](WindowProperties window, auto member, const char* value) {
        window.*member = QString::fromUtf8(value);
        return window;
    };
    // Rules are tried in this order: GTK application ID, KDE desktop file, StartupWMClass, window
    // class against the desktop ID, executable against Exec, aliases, then the raw window class.
    // For example, python3 starts both tools, so the class "Tool" is kept as both identifier and
    // name. An unacceptable GTK ID falls through to the class ExampleEditor, which matches the
    // editor's StartupWMClass.
    const Case cases[] = {
        { "GTK application ID, aliased, localized name",
            with(wmClass("nautilus", "Org.gnome.Nautilus"), &WindowProperties::gtkApplicationId, "org.gnome.Nautilus"),
            "com.apple.finder", "Dateien" },
        { "GTK application ID beats the window class",
            with(wmClass("code", "Code"), &WindowProperties::gtkApplicationId, "org.example.Editor"),
            "org.example.Editor", "Example Editor" },
        { "GTK application ID without an installed entry",
            with(wmClass("unknown", "Unknown"), &WindowProperties::gtkApplicationId, "org.example.Unknown"),
            "org.example.Unknown", "Unknown" },
        { "unacceptable GTK application ID is skipped",
            with(wmClass("x", "ExampleEditor"), &WindowProperties::gtkApplicationId, "../../etc"), "org.example.Editor",
            "Example Editor" },
        { "KDE desktop file", with({}, &WindowProperties::kdeDesktopFile, "org.example.Editor"), "org.example.Editor",
            "Example Editor" },
        { "KDE desktop file given as a path",
            with({}, &WindowProperties::kdeDesktopFile, "/usr/share/applications/org.example.Editor.desktop"),
            "org.example.Editor", "Example Editor" },
        { "StartupWMClass, the shown entry of two", wmClass("code", "Code"), "com.microsoft.VSCode",
            "Visual Studio Code" },
        { "window class against the desktop ID, ignoring case", wmClass("nautilus", "Org.gnome.Nautilus"),
            "com.apple.finder", "Dateien" },
        { "program against Exec", with({}, &WindowProperties::executable, "/opt/example/editor"), "org.example.Editor",
            "Example Editor" },
        { "program name against a relative Exec", with({}, &WindowProperties::executable, "/usr/bin/mpv"), "mpv",
            "mpv Media Player" },
        { "a program two entries start names neither",
            with(wmClass("tool", "Tool"), &WindowProperties::executable, "/usr/bin/python3"), "Tool", "Tool" },
        { "alias of the window class without an entry", wmClass("slack", "Slack"), "com.tinyspeck.slackmacgap",
            "Slack" },
        { "Chrome web app by its window instance", wmClass("crx_kjgfgldnnfoeklkmfkjfagphfepbbdan", "Google-chrome"),
            "com.google.Chrome.app.Default", "Google-chrome" },
        { "Chrome itself", wmClass("google-chrome", "Google-chrome"), "com.google.Chrome", "Google-chrome" },
        { "unknown window class is kept", wmClass("someapp", "SomeApp"), "SomeApp", "SomeApp" },
        { "entry with an unacceptable ID: no identifier, its name", wmClass("badtool", "Badtool"), std::nullopt,
            "Bad Tool" },
        { "window class with spaces: no identifier", wmClass("my app", "My App"), std::nullopt, "My App" },
        { "window class that looks like a path", wmClass("../../etc", "../../etc"), std::nullopt, "../../etc" },
    };
    // Every case must resolve to some application, even when it has no identifier.
    for (const Case& c : cases) {
        std::optional<RunningApplication> application = m_resolver->resolve(c.window);
        ASSERT_TRUE(application) << c.why;
        EXPECT_EQ(application->bundleIdentifier, c.identifier) << c.why;
        EXPECT_EQ(application->localizedName, c.name) << c.why;
    }
}

TEST_F(DesktopAppResolverTest, AWindowThatNamesNothingIsNoApplication)
{
    EXPECT_EQ(m_resolver->resolve(WindowProperties {}), std::nullopt);
    // The GTK ID has spaces, the KDE file is empty, the executable is ambiguous and there is no
    // window class, so no rule yields anything.
    WindowProperties unusable;
    unusable.gtkApplicationId = QStringLiteral("has spaces");
    unusable.kdeDesktopFile = QStringLiteral("");
    unusable.executable = QStringLiteral("/usr/bin/python3");
    EXPECT_EQ(m_resolver->resolve(unusable), std::nullopt);
}

TEST_F(DesktopAppResolverTest, FollowsTheIndexWhenItIsReadAgain)
{
    WindowProperties window;
    window.wmClassInstance = QStringLiteral("newapp");
    window.wmClassClass = QStringLiteral("NewApp");
    // With no matching entry, the name falls back to the window class.
    EXPECT_EQ(m_resolver->resolve(window)->localizedName, "NewApp");

    writeTextFile(m_xdg.dataHome() + "/applications/org.example.NewApp.desktop",
        "[Desktop Entry]\nType=Application\nName=New App\nStartupWMClass=NewApp\n");
    // The resolver is not rebuilt. It sees the new entry once the index is read again.
    m_index->refresh();
    std::optional<RunningApplication> application = m_resolver->resolve(window);
    ASSERT_TRUE(application);
    EXPECT_EQ(application->bundleIdentifier, "org.example.NewApp");
    EXPECT_EQ(application->localizedName, "New App");
}
