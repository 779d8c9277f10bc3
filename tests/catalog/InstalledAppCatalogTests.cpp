#include "services/AppCatalogQueue.h"
#include "services/InstalledAppCatalog.h"
#include "services/InstalledAppLookup.h"
#include "support/PlatformTestKit.h"

#include <QCoreApplication>
#include <gmock/gmock.h>
#include <mutex>

namespace {

// Answers from a set the test fills and records every question with the thread that asked it.
class RecordingLookup final : public InstalledAppLookup {
public:
    explicit RecordingLookup(QSet<QString> installed)
        : m_installed(std::move(installed))
    {
    }

    bool hasApplication(const QString& bundleIdentifier) override
    {
        std::scoped_lock lock(m_mutex);
        m_asked << bundleIdentifier;
        m_threads << QThread::currentThread()->objectName();
        return m_installed.contains(bundleIdentifier);
    }

    void setInstalled(QSet<QString> installed)
    {
        std::scoped_lock lock(m_mutex);
        m_installed = std::move(installed);
    }
    QStringList asked() const
    {
        std::scoped_lock lock(m_mutex);
        return m_asked;
    }
    QStringList threads() const
    {
        std::scoped_lock lock(m_mutex);
        return m_threads;
    }

private:
    mutable std::mutex m_mutex;
    QSet<QString> m_installed;
    QStringList m_asked;
    QStringList m_threads;
};

struct CatalogRig {
    explicit CatalogRig(QSet<QString> installed)
        : lookup(std::make_shared<RecordingLookup>(std::move(installed)))
        , catalog(std::make_unique<InstalledAppCatalog>(queue, lookup))
    {
    }

    // The answer, waiting for it on the event loop; also checks it came back on the GUI thread.
    std::optional<bool> ask(const QString& bundleIdentifier)
    {
        std::optional<bool> answer;
        catalog->isInstalled(bundleIdentifier, [&answer](bool installed) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            answer = installed;
        });
        waitUntil([&] { return answer.has_value(); });
        return answer;
    }

    AppCatalogQueue queue;
    std::shared_ptr<RecordingLookup> lookup;
    std::unique_ptr<InstalledAppCatalog> catalog;
};

}

TEST(InstalledAppCatalogTest, AnswersThroughTheAlternatesOnTheWorkerThread)
{
    CatalogRig rig({ "com.microsoft.teams", "com.sketch.Sketch", "org.example.Editor" });
    struct Case {
        QString identifier;
        bool installed;
        QStringList asked;
    };
    const Case cases[] = {
        { "org.example.Editor", true, { "org.example.Editor" } },
        { "com.microsoft.teams2", true, { "com.microsoft.teams2", "com.microsoft.teams" } },
        { "com.bohemiancoding.sketch3", true, { "com.bohemiancoding.sketch3", "com.sketch.Sketch" } },
        // The table is not applied in reverse, nor ignoring case.
        { "com.exafunction.windsurf", false, { "com.exafunction.windsurf" } },
        { "com.Microsoft.Teams2", false, { "com.Microsoft.Teams2" } },
        { "org.example.Missing", false, { "org.example.Missing" } },
        // Untrusted identifiers never reach the lookup.
        { "../applications/editor", false, {} },
        { "org.example/Editor", false, {} },
        { "", false, {} },
        { "org.example.Editor;rm", false, {} },
    };
    for (const Case& c : cases) {
        const qsizetype before = rig.lookup->asked().size();
        EXPECT_EQ(rig.ask(c.identifier), c.installed) << c.identifier.toStdString();
        EXPECT_EQ(rig.lookup->asked().mid(before), c.asked) << c.identifier.toStdString();
    }
    for (const QString& thread : rig.lookup->threads())
        EXPECT_EQ(thread, QString::fromLatin1(AppCatalogQueue::label));
}

TEST(InstalledAppCatalogTest, RemembersEveryAnswerForTheRun)
{
    CatalogRig rig({ "org.example.Editor" });
    EXPECT_EQ(rig.ask("org.example.Editor"), true);
    EXPECT_EQ(rig.ask("org.example.Viewer"), false);

    // Removed and installed meanwhile: the first answers hold, and the lookup is not asked again.
    rig.lookup->setInstalled({ "org.example.Viewer" });
    const qsizetype asked = rig.lookup->asked().size();
    EXPECT_EQ(rig.ask("org.example.Editor"), true);
    EXPECT_EQ(rig.ask("org.example.Viewer"), false);
    EXPECT_EQ(rig.lookup->asked().size(), asked);
}

TEST(InstalledAppCatalogTest, PrefetchChecksOneAfterAnotherThenCompletes)
{
    CatalogRig rig({ "b.app" });
    QStringList events;
    rig.catalog->prefetchInstalledStatus({ "a.app", "b.app", "c.app" }, [&] {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        events << QStringLiteral("done");
    });
    // Each check goes to the worker only after the previous answer came back.
    EXPECT_TRUE(events.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_THAT(rig.lookup->asked(), testing::ElementsAre("a.app", "b.app", "c.app"));

    // The answers are warm: asking again costs no lookup.
    EXPECT_EQ(rig.ask("b.app"), true);
    EXPECT_EQ(rig.ask("c.app"), false);
    EXPECT_EQ(rig.lookup->asked().size(), 3);

    bool emptyDone = false;
    rig.catalog->prefetchInstalledStatus({}, [&] { emptyDone = true; });
    EXPECT_TRUE(emptyDone);
    EXPECT_EQ(rig.lookup->asked().size(), 3);
}

TEST(InstalledAppCatalogTest, DropsAnswersForACatalogThatIsGone)
{
    CatalogRig rig({ "org.example.Editor" });
    bool called = false;
    rig.catalog->isInstalled("org.example.Editor", [&](bool) { called = true; });
    rig.catalog.reset();
    runEventLoop(std::chrono::milliseconds(100));
    EXPECT_FALSE(called);
    // The worker has let go of the lookup by the time the queue is drained.
    EXPECT_TRUE(waitUntil([&] { return rig.lookup.use_count() == 1; }));
}
