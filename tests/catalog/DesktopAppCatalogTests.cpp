/*
 * Exercises the desktop application catalog against real desktop entries, icon theme folders and
 * image files written into temporary XDG folders. The fixture writes every file in SetUp and
 * creates the catalog over those folders with an alias table and an icon cache it owns. Helpers
 * block on the event loop until the asynchronous isInstalled or image callbacks answer. The tests
 * cover what counts as installed, how an icon is chosen across themes, sizes, the pixmaps folder
 * and absolute paths, and which Icon= values give nothing. They also cover how the cache remembers
 * misses, shares loads and evicts the least recently used icon.
 */
#include "platform/AppAliases.h"
#include "platform/DesktopAppCatalog.h"
#include "support/PlatformTestKit.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gmock/gmock.h>

namespace {

// Fills its whole canvas with blue, so the centre pixel is blue at whatever size it is rendered.
const QByteArray svgIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<rect width="16" height="16" fill="#0000ff"/></svg>)";

// Two fixed-size folders and one scalable folder; the scalable one accepts sizes from 8 to 512, so
// a 64 px request can be met there.
const QByteArray hicolorIndex = R"([Icon Theme]
Name=Hicolor
Directories=16x16/apps,48x48/apps,scalable/apps

[16x16/apps]
Size=16
Type=Fixed

[48x48/apps]
Size=48
Type=Fixed

[scalable/apps]
Size=128
MinSize=8
MaxSize=512
Type=Scalable
)";

// Inherits hicolor and has only a 16 px folder, so names missing here are looked up in hicolor.
const QByteArray customIndex = R"([Icon Theme]
Name=Custom
Inherits=hicolor
Directories=16x16/apps

[16x16/apps]
Size=16
Type=Fixed
)";

// A null icon leaves out the Icon= line entirely, which is how the NoIcon entry is made; extra
// keys are appended after the fixed ones.
QByteArray desktopEntry(const QString& icon, const QByteArray& extra = {})
{
    QByteArray text = "[Desktop Entry]\nType=Application\nName=App\nExec=app\n";
    if (!icon.isNull())
        text += "Icon=" + icon.toUtf8() + "\n";
    return text + extra;
}

void writePng(const QString& path, QSize size, QColor color)
{
    // Creates any missing parent folders first, since the theme subfolders do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    // An ASSERT inside a void helper only returns from this helper; the calling test carries on.
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// Desktop entries and an icon theme in temporary folders, with the catalog over them.
class DesktopAppCatalogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Maps com.example.Editor onto editor, so the editor.desktop entry answers for it in both
        // installed and icon lookups.
        std::optional<AppAliases> table = AppAliases::fromJson(R"({"com.example.Editor": ["editor"]})");
        ASSERT_TRUE(table);
        aliases = std::move(*table);

        const QString icons = xdg.root() + "/icons";
        writeTextFile(icons + "/hicolor/index.theme", hicolorIndex);
        writeTextFile(icons + "/Custom/index.theme", customIndex);
        writePng(icons + "/hicolor/16x16/apps/paint.png", { 16, 16 }, Qt::red);
        writePng(icons + "/hicolor/48x48/apps/paint.png", { 48, 48 }, Qt::green);
        writePng(icons + "/hicolor/16x16/apps/vector.png", { 16, 16 }, Qt::red);
        // vector has both a 16 px PNG and a scalable SVG, so the case for it shows which one is
        // chosen.
        writeTextFile(icons + "/hicolor/scalable/apps/vector.svg", svgIcon);
        // The current theme wins over hicolor even at a worse size.
        writePng(icons + "/Custom/16x16/apps/themed.png", { 16, 16 }, Qt::yellow);
        // themed exists at 16 px in Custom and at 48 px in hicolor.
        writePng(icons + "/hicolor/48x48/apps/themed.png", { 48, 48 }, Qt::green);
        writePng(xdg.root() + "/pixmaps/loose.png", { 32, 32 }, Qt::cyan);
        // A 128 px image outside every icon folder, reachable only through an absolute Icon= path.
        writePng(xdg.root() + "/absolute/icon.png", { 128, 128 }, Qt::magenta);
        // Files that escaping Icon= values would reach.
        writePng(icons + "/escape.png", { 16, 16 }, Qt::black);
        // Each escape file sits where a relative Icon= value containing .. or a size folder could
        // lead: the icons root, the hicolor root and a size folder without apps.
        writePng(icons + "/hicolor/escape.png", { 16, 16 }, Qt::black);
        writePng(icons + "/hicolor/48x48/escape.png", { 16, 16 }, Qt::black);

        writeEntry("editor", desktopEntry("paint"));
        writeEntry("org.example.Vector", desktopEntry("vector"));
        writeEntry("org.example.Themed", desktopEntry("themed"));
        writeEntry("org.example.Loose", desktopEntry("loose.png"));
        writeEntry("org.example.Absolute", desktopEntry(xdg.root() + "/absolute/icon.png"));
        // Hidden and NoDisplay entries share paint's icon, so any difference in their results
        // comes from those keys alone.
        writeEntry("org.example.Hidden", desktopEntry("paint", "Hidden=true\n"));
        writeEntry("org.example.Helper", desktopEntry("paint", "NoDisplay=true\n"));
        writeEntry("org.example.NoIcon", desktopEntry({}));
        writeEntry("org.example.Missing", desktopEntry("absent"));
        writeEntry("org.example.Generic", desktopEntry("application-x-executable"));
        writeEntry("com.sketch.Sketch", desktopEntry("vector"));
        // These four Icon= values climb out of the apps folders or name a size folder directly,
        // each aiming at one of the escape files.
        writeEntry("org.example.Up", desktopEntry("../../escape"));
        writeEntry("org.example.Sub", desktopEntry("apps/../escape"));
        writeEntry("org.example.Slash", desktopEntry("48x48/escape"));
        writeEntry("org.example.AbsoluteUp", desktopEntry(icons + "/hicolor/../escape.png"));
        // Points at a desktop entry file, which exists but is not an image.
        writeEntry("org.example.NotAnImage", desktopEntry(xdg.root() + "/applications/org.example.Up.desktop"));

        DesktopAppCatalogBackend::Folders folders;
        folders.applicationDirs = QStringList { xdg.dataHome() + "/applications" };
        folders.icons.iconDirs = { icons };
        folders.icons.pixmapDirs = { xdg.root() + "/pixmaps" };
        // Custom is the current theme, so it is searched before hicolor.
        folders.icons.themeName = "Custom";
        // The catalog gets the alias table and the cache; both members are declared before apps,
        // so they are destroyed after it.
        apps = DesktopAppCatalog::create(folders, *aliases, cache);
    }

    void writeEntry(const QString& id, const QByteArray& contents)
    {
        writeTextFile(xdg.dataHome() + "/applications/" + id + ".desktop", contents);
    }

    // Returns none when no answer arrived in time; the waitUntil result is not checked here, so
    // the caller's comparison reports the miss.
    std::optional<bool> installed(const QString& identifier)
    {
        std::optional<bool> answer;
        apps->catalog().isInstalled(identifier, [&](bool value) { answer = value; });
        waitUntil([&] { return answer.has_value(); });
        return answer;
    }

    // The icon, waiting for it; none when the provider had none. Fails the test when no answer comes.
    std::optional<QImage> icon(const QString& identifier)
    {
        bool answered = false;
        std::optional<QImage> result;
        apps->icons().image(identifier, [&](std::optional<QImage> image) {
            // Every icon answer must arrive on the application's main thread, whichever thread
            // loaded it.
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            answered = true;
            result = std::move(image);
        });
        EXPECT_TRUE(waitUntil([&] { return answered; })) << identifier.toStdString();
        return result;
    }

    TempXdgDirs xdg;
    std::optional<AppAliases> aliases;
    MonitoredAppIconCache cache;
    std::unique_ptr<DesktopAppCatalog> apps;
};

QRgb centre(const QImage& image)
{
    // The middle pixel of a uniformly filled image keeps its colour whatever scaling was applied.
    return image.pixel(image.width() / 2, image.height() / 2);
}

}

TEST_F(DesktopAppCatalogTest, InstalledMeansAShownOrHelperEntryUnderTheIdentifierOrAnAlias)
{
    struct Case {
        QString identifier;
        bool installed;
    };
    const Case cases[] = {
        { "com.example.Editor", true }, // through its alias editor.desktop
        { "editor", true },
        { "org.example.Vector", true },
        { "org.example.Helper", true }, // NoDisplay only keeps it out of menus
        { "org.example.Hidden", false }, // Hidden means uninstalled
        { "org.example.Absent", false },
        { "com.bohemiancoding.sketch3", true }, // its alternate is installed
        { "../applications/editor", false },
    };
    // installed() yields none on a timeout, which never equals a bool, so an unanswered question
    // also fails.
    for (const Case& c : cases)
        EXPECT_EQ(installed(c.identifier), c.installed) << c.identifier.toStdString();
}

TEST_F(DesktopAppCatalogTest, FindsIconsByNameAtTheBestSize)
{
    struct Case {
        QString identifier;
        QSize size;
        QColor colour;
        const char* why;
    };
    // The sizes show a 64 px target: smaller images such as the 32 px pixmap keep their size, and
    // larger ones like the 128 px absolute image are scaled down to 64.
    const Case cases[] = {
        { "com.example.Editor", { 48, 48 }, Qt::green, "48 px is nearer 64 than 16 px" },
        { "org.example.Vector", { 64, 64 }, Qt::blue, "a scalable SVG fits exactly and is drawn at 64 px" },
        { "org.example.Themed", { 16, 16 }, Qt::yellow, "the current theme comes before hicolor" },
        { "org.example.Loose", { 32, 32 }, Qt::cyan, "the pixmaps folder is the last resort" },
        { "org.example.Absolute", { 64, 64 }, Qt::magenta, "an absolute path, scaled down" },
        { "com.bohemiancoding.sketch3", { 64, 64 }, Qt::blue, "the alternate's icon" },
    };
    for (const Case& c : cases) {
        std::optional<QImage> image = icon(c.identifier);
        ASSERT_TRUE(image) << c.why;
        EXPECT_EQ(image->size(), c.size) << c.why;
        EXPECT_EQ(centre(*image), c.colour.rgba()) << c.why;
        // The cache key is the identifier asked for, even when an alias or alternate supplied the
        // icon.
        EXPECT_TRUE(cache.image(c.identifier)) << "cached under the identifier asked for: " << c.why;
    }
}

TEST_F(DesktopAppCatalogTest, GivesNoIconForMissingGenericAndEscapingIcons)
{
    // Each identifier must give none and leave nothing in the cache; the last three are raw
    // identifiers shaped like paths, plus the empty string.
    const char* identifiers[] = {
        "org.example.NoIcon",
        "org.example.Missing",
        "org.example.Generic",
        "org.example.Hidden",
        "org.example.Absent",
        "org.example.Up",
        "org.example.Sub",
        "org.example.Slash",
        "org.example.AbsoluteUp",
        "org.example.NotAnImage",
        "../icons/escape",
        "hicolor/48x48/escape",
        "",
    };
    for (const char* identifier : identifiers) {
        EXPECT_EQ(icon(identifier), std::nullopt) << identifier;
        EXPECT_FALSE(cache.image(identifier)) << identifier;
    }
}

TEST_F(DesktopAppCatalogTest, RemembersApplicationsWithoutIcon)
{
    // The first lookup finds no absent icon and records the miss, so the icon written afterwards
    // is not picked up.
    EXPECT_EQ(icon("org.example.Missing"), std::nullopt);
    writePng(xdg.root() + "/icons/hicolor/48x48/apps/absent.png", { 48, 48 }, Qt::green);
    EXPECT_EQ(icon("org.example.Missing"), std::nullopt) << "looked up once per run";
}

TEST_F(DesktopAppCatalogTest, RequestsForOneIdentifierShareOneLoad)
{
    int answers = 0;
    auto count = [&](std::optional<QImage> image) {
        EXPECT_TRUE(image);
        ++answers;
    };
    // Two requests go out before either answers, and both callbacks must fire.
    apps->icons().image("com.example.Editor", count);
    apps->icons().image("com.example.Editor", count);
    ASSERT_TRUE(waitUntil([&] { return answers == 2; }));

    // A cached icon is handed over at once.
    apps->icons().image("com.example.Editor", count);
    // No wait here: a cached icon's callback runs inside image(), so the count is already 3.
    EXPECT_EQ(answers, 3);
}

TEST_F(DesktopAppCatalogTest, TheCacheKeepsTheSixtyFourMostRecentlyUsedIcons)
{
    // One more entry than the cache holds, all with paint's icon.
    const int count = MonitoredAppIconCache::countLimit + 1;
    for (int i = 0; i < count; ++i)
        writeEntry(QStringLiteral("org.example.App%1").arg(i), desktopEntry("paint"));
    auto id = [](int i) { return QStringLiteral("org.example.App%1").arg(i); };

    // Loading apps 0 to countLimit - 1 fills the cache exactly.
    for (int i = 0; i < count - 1; ++i)
        ASSERT_TRUE(icon(id(i))) << i;
    EXPECT_EQ(cache.count(), MonitoredAppIconCache::countLimit);
    // Touch the oldest, so the second oldest is the least recently used.
    EXPECT_TRUE(icon(id(0)));
    // Loading app countLimit needs a slot; app 0 was just touched, so app 1 is now the least
    // recently used and is the one evicted.
    EXPECT_TRUE(icon(id(count - 1)));

    EXPECT_EQ(cache.count(), MonitoredAppIconCache::countLimit);
    EXPECT_TRUE(cache.image(id(0)));
    EXPECT_FALSE(cache.image(id(1)));
    EXPECT_TRUE(cache.image(id(count - 1)));
    // An evicted icon loads again.
    EXPECT_TRUE(icon(id(1)));
    EXPECT_TRUE(cache.image(id(1)));
}
