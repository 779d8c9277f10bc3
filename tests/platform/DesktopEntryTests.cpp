/*
 * Tests three things: how desktop entry text is parsed, how entries are indexed over a temporary
 * XDG tree, and how identifiers are mapped to app-store categories. Single entries come from raw
 * bytes through the parse helper and are checked field by field. The index tests write files into
 * the user's data home and into the two system folders named in XDG_DATA_DIRS, build a
 * DesktopEntryIndex over them, and check masking, lookups and live refresh. The last test puts a
 * DesktopAppCategorySource with the built-in aliases on top of such an index.
 */
#include "platform/AppAliases.h"
#include "platform/DesktopAppCategorySource.h"
#include "platform/DesktopEntry.h"
#include "platform/DesktopEntryIndex.h"
#include "support/PlatformTestKit.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Every entry parsed here gets the fixed ID "test", which is why the ID assertion below expects
// that value and not anything from the file's contents.
std::optional<DesktopEntry> parse(const char* text)
{
    return DesktopEntry::parse(QStringLiteral("test"), QByteArray(text));
}

}

TEST(DesktopEntryTest, ReadsTheKeysOfTheMainGroupOnly)
{
    // The action group repeats Exec and Categories with other values, and the assertions show that
    // none of them leak into the entry. The spaces around "=" in the Type line are accepted. The
    // escaped semicolon keeps "TextEditor;Plus" as one category, and the trailing semicolon adds
    // no empty item.
    std::optional<DesktopEntry> entry = parse(R"(# A comment
[Desktop Entry]
Type = Application
Name=Example Editor
Name[de]=Beispiel-Editor
Name[pt_BR]=Editor de exemplo
Exec="/opt/Example Editor/editor" --new-window %F
StartupWMClass=ExampleEditor
Icon=example-editor
Categories=Utility;TextEditor\;Plus;Development;
NoDisplay=true

[Desktop Action new-window]
Name=New Window
Exec=/opt/other %F
Categories=Game;
)");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, "test");
    EXPECT_EQ(entry->name, "Example Editor");
    EXPECT_EQ(entry->exec, "\"/opt/Example Editor/editor\" --new-window %F");
    // The program drops the surrounding quotes but keeps the embedded space, and the arguments
    // after it are cut off.
    EXPECT_EQ(entry->execProgram(), "/opt/Example Editor/editor");
    EXPECT_EQ(entry->startupWMClass, "ExampleEditor");
    EXPECT_EQ(entry->icon, "example-editor");
    EXPECT_THAT(entry->categories, ElementsAre("Utility", "TextEditor;Plus", "Development"));
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden);
}

TEST(DesktopEntryTest, RejectsFilesThatAreNoApplicationEntry)
{
    struct Case {
        const char* why;
        const char* text;
    };
    // Each case must yield no entry at all. The binary case checks that bytes which are not text
    // are rejected rather than parsed into an empty entry.
    const Case cases[] = {
        { "no main group", "[Desktop Action x]\nType=Application\nName=X\n" },
        { "a link", "[Desktop Entry]\nType=Link\nName=X\nURL=https://example.org\n" },
        { "no type", "[Desktop Entry]\nName=X\n" },
        { "no name", "[Desktop Entry]\nType=Application\nExec=x\n" },
        { "only a localized name", "[Desktop Entry]\nType=Application\nName[de]=X\n" },
        { "not text at all",
            "\x7f"
            "ELF\x02\x01\x01" },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(parse(c.text)) << c.why;
}

TEST(DesktopEntryTest, KeepsHiddenEntriesSoThatTheyMaskOthers)
{
    // Unlike the "no type" and "no name" cases above, a bare Hidden=true is accepted, so that the
    // index can use it to hide an entry of the same ID in a later folder.
    std::optional<DesktopEntry> entry = parse("[Desktop Entry]\nHidden=true\n");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->hidden);
}

TEST(DesktopEntryTest, UnescapesStringValues)
{
    std::optional<DesktopEntry> entry = parse("[Desktop Entry]\nType=Application\nName=A\\sB\\\\C\\tD\\qE\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "A B\\C\tD\\qE");
}

TEST(DesktopEntryTest, LocalizedNameFallsBackFromCountryToLanguageToDefault)
{
    std::optional<DesktopEntry> entry = parse(
        "[Desktop Entry]\nType=Application\nName=Files\nName[de]=Dateien\nName[pt]=Ficheiros\nName[pt_BR]=Arquivos\n"
        "Name[fr]=\n");
    ASSERT_TRUE(entry);
    struct Case {
        const char* locale;
        const char* expected;
    };
    // de_AT has no exact key and falls back to "de". pt_PT falls back to "pt", because only pt_BR
    // has a country. ja_JP and C have no key at all and get the plain Name.
    const Case cases[] = {
        { "de_AT", "Dateien" },
        { "pt_BR", "Arquivos" },
        { "pt_PT", "Ficheiros" },
        { "fr_FR", "Files" }, // an empty translation is no translation
        { "ja_JP", "Files" },
        { "C", "Files" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(entry->localizedName(QLocale(QString::fromLatin1(c.locale))), c.expected) << c.locale;
}

TEST(DesktopEntryTest, ExecProgramIsTheFirstWordAfterAnEnvPrefix)
{
    struct Case {
        const char* exec;
        const char* program;
    };
    // Leading spaces are skipped and a quoted program may contain an escaped quote. An env prefix
    // is skipped together with its options and NAME=value words. "env" alone, or an empty Exec,
    // yields an empty program.
    const Case cases[] = {
        { "code --unity-launch %F", "code" },
        { "  /usr/bin/mpv   --player-operation-mode=pseudo-gui -- %U", "/usr/bin/mpv" },
        { "\"/opt/My App/app\" %U", "/opt/My App/app" },
        { "\"/opt/quote\\\"d/app\"", "/opt/quote\"d/app" },
        { "env GDK_BACKEND=x11 LANG=C /usr/bin/foo %u", "/usr/bin/foo" },
        { "/usr/bin/env -i FOO=1 bar", "bar" },
        { "env", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        DesktopEntry entry;
        entry.exec = QString::fromUtf8(c.exec);
        EXPECT_EQ(entry.execProgram(), c.program) << c.exec;
    }
}

// An index over a temporary XDG tree: the user's folder and two system folders.
class DesktopEntryIndexTest : public testing::Test {
protected:
    // This uses m_system.path(), which works only because m_system is declared before m_dataDirs
    // and is therefore constructed first. Folder "one" comes before "two" in the search order.
    DesktopEntryIndexTest()
        : m_dataDirs("XDG_DATA_DIRS", (m_system.path() + "/one:" + m_system.path() + "/two").toUtf8())
    {
    }

    QString userApps() const { return m_xdg.dataHome() + "/applications"; }
    QString systemApps(const char* which) const { return m_system.path() + '/' + which + "/applications"; }

    // Produces the smallest entry the parser accepts. Whatever is passed as extra is appended
    // after the Name line and must end in its own newline.
    static QByteArray app(const char* name, const char* extra = "")
    {
        return QByteArray("[Desktop Entry]\nType=Application\nName=") + name + '\n' + extra;
    }

    TempXdgDirs m_xdg;
    QTemporaryDir m_system;
    ScopedEnvironmentVariable m_dataDirs;
};

// The user's folder masks system folder "one", and the user's Hidden entry removes "removed"
// entirely. The file in the kde4 subfolder gets the ID "kde4-dolphin", and notes.txt is skipped
// because of its suffix. That leaves three entries: editor, only-two and kde4-dolphin.
TEST_F(DesktopEntryIndexTest, EarlierFoldersMaskLaterOnesAndSubfoldersPrefixTheID)
{
    writeTextFile(userApps() + "/editor.desktop", app("User Editor"));
    writeTextFile(systemApps("one") + "/editor.desktop", app("System Editor"));
    writeTextFile(systemApps("one") + "/removed.desktop", app("Removed"));
    writeTextFile(userApps() + "/removed.desktop", "[Desktop Entry]\nHidden=true\n");
    writeTextFile(systemApps("two") + "/only-two.desktop", app("Only Two"));
    writeTextFile(systemApps("two") + "/kde4/dolphin.desktop", app("Dolphin"));
    writeTextFile(systemApps("two") + "/notes.txt", app("Not A Desktop File"));

    DesktopEntryIndex index;
    ASSERT_NE(index.find("editor"), nullptr);
    EXPECT_EQ(index.find("editor")->name, "User Editor");
    EXPECT_EQ(index.find("removed"), nullptr);
    ASSERT_NE(index.find("only-two"), nullptr);
    ASSERT_NE(index.find("kde4-dolphin"), nullptr);
    EXPECT_EQ(index.find("kde4-dolphin")->name, "Dolphin");
    EXPECT_EQ(index.find("notes"), nullptr);
    EXPECT_EQ(index.size(), 3);
}

// Both Code entries share StartupWMClass=Code, and only code-url-handler has NoDisplay. Nautilus
// sets no StartupWMClass, so it cannot be found by window class even though its ID ends in
// Nautilus.
TEST_F(DesktopEntryIndexTest, FindsEntriesByWindowClassIDAndProgram)
{
    writeTextFile(userApps() + "/code.desktop", app("Code", "StartupWMClass=Code\nExec=/usr/share/code/code %F\n"));
    writeTextFile(userApps() + "/code-url-handler.desktop",
        app("Code URL", "NoDisplay=true\nStartupWMClass=Code\nExec=/usr/share/code/code --open-url %U\n"));
    writeTextFile(userApps() + "/org.gnome.Nautilus.desktop", app("Files", "Exec=nautilus --new-window %U\n"));
    writeTextFile(userApps() + "/Editor.desktop", app("Editor A"));
    writeTextFile(userApps() + "/editor.desktop", app("Editor B"));
    DesktopEntryIndex index;

    auto ids = [](const QList<const DesktopEntry*>& entries) {
        QStringList out;
        for (const DesktopEntry* entry : entries)
            out << entry->id;
        return out;
    };
    // Shown entries come before hidden ones; case is ignored after exact matches.
    EXPECT_THAT(ids(index.findByStartupWMClass("Code")), ElementsAre("code", "code-url-handler"));
    EXPECT_THAT(ids(index.findByStartupWMClass("code")), ElementsAre("code", "code-url-handler"));
    EXPECT_TRUE(index.findByStartupWMClass("Nautilus").isEmpty());

    // A case-insensitive lookup returns null when two IDs match ("Editor" and "editor"), but an
    // exact match still wins, as "editor" shows.
    ASSERT_NE(index.findIgnoringCase("Org.gnome.Nautilus"), nullptr);
    EXPECT_EQ(index.findIgnoringCase("Org.gnome.Nautilus")->id, "org.gnome.Nautilus");
    EXPECT_EQ(index.findIgnoringCase("EDITOR"), nullptr) << "two entries differ only in case";
    ASSERT_NE(index.findIgnoringCase("editor"), nullptr);
    EXPECT_EQ(index.findIgnoringCase("editor")->name, "Editor B");

    EXPECT_THAT(ids(index.findByExecutable("/usr/share/code/code")), ElementsAre("code", "code-url-handler"));
    // The Exec line holds only the bare name "nautilus", so a path with a different folder still
    // matches on the program's base name.
    EXPECT_THAT(ids(index.findByExecutable("/somewhere/else/nautilus")), ElementsAre("org.gnome.Nautilus"));
    EXPECT_TRUE(index.findByExecutable("/usr/bin/unknown").isEmpty());
}

TEST_F(DesktopEntryIndexTest, ReadsTheFoldersAgainWhenTheyChange)
{
    // The user's applications folder does not exist yet: its creation is noticed too.
    writeTextFile(systemApps("one") + "/first.desktop", app("First"));
    // The user's applications folder is only created by the next write, after the index already
    // exists.
    DesktopEntryIndex index;
    int refreshes = 0;
    // Each noticed change emits changed, so the three changes below (creation, replacement,
    // removal) must each have caused a refresh.
    QObject::connect(&index, &DesktopEntryIndex::changed, [&] { ++refreshes; });
    ASSERT_NE(index.find("first"), nullptr);

    writeTextFile(userApps() + "/second.desktop", app("Second"));
    ASSERT_TRUE(waitUntil([&] { return index.find("second") != nullptr; }));

    // Replaced the way installers and menu editors do it.
    QSaveFile replacement(systemApps("one") + "/first.desktop");
    // QSaveFile writes to a temporary file and renames it over the target on commit, so the watch
    // has to notice a rename as well as an in-place write.
    ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
    replacement.write(app("First, renamed"));
    ASSERT_TRUE(replacement.commit());
    ASSERT_TRUE(waitUntil([&] { return index.find("first") && index.find("first")->name == "First, renamed"; }));

    ASSERT_TRUE(QFile::remove(systemApps("one") + "/first.desktop"));
    ASSERT_TRUE(waitUntil([&] { return index.find("first") == nullptr; }));
    EXPECT_GE(refreshes, 3);
}

TEST_F(DesktopEntryIndexTest, CategoryComesFromTheEntryOfTheIdentifierOrOfAnAlias)
{
    writeTextFile(userApps() + "/code.desktop", app("Code", "Categories=TextEditor;Development;IDE;\n"));
    writeTextFile(userApps() + "/org.example.Game.desktop", app("Game", "Categories=Game;ArcadeGame;\n"));
    writeTextFile(userApps() + "/org.example.Plain.desktop", app("Plain", "Categories=Utility;\n"));
    writeTextFile(userApps() + "/bad id.desktop", app("Bad", "Categories=Office;\n"));
    DesktopEntryIndex index;
    // The built-in aliases let an identifier that has no entry of its own be answered through
    // another ID, here com.microsoft.VSCode through "code".
    DesktopAppCategorySource source(index, AppAliases::builtIn());

    struct Case {
        const char* identifier;
        std::optional<QString> category;
    };
    // Identifiers that contain a space, a path or nothing at all give no category, even when an
    // entry under that name exists ("bad id.desktop"). org.example.Plain has an entry, but its
    // only category, Utility, maps to no app-store category.
    const Case cases[] = {
        { "com.microsoft.VSCode", "public.app-category.developer-tools" }, // through the alias "code"
        { "code", "public.app-category.developer-tools" },
        { "org.example.Game", "public.app-category.games" },
        { "org.example.Plain", std::nullopt }, // no category we map
        { "org.example.Missing", std::nullopt },
        { "bad id", std::nullopt }, // never looked up: not an acceptable identifier
        { "../applications/code", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(source.appStoreCategory(QString::fromUtf8(c.identifier)), c.category) << c.identifier;
}
