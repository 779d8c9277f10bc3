/*
 * Tests an app icon view and a height reporter. The icon view turns a bundle identifier into a
 * picture by checking a shared cache, then asking a fake provider, then falling back to a shipped
 * asset name. The reporter writes a measured height back through a getter and a setter. The icon
 * tests reply to the provider's recorded requests by index, in the order the lookups were made,
 * and they clear the shared cache around each fixture test. The reporter tests run the Qt event
 * loop with drainMainQueue because the writes only land after queued work runs.
 */
#include "design/MeasuredHeightReporter.h"
#include "design/MonitoredAppIconView.h"
#include "support/FakeMonitoredAppIconProvider.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Each image is a solid 16x16 colour, so a test can tell which answer a view shows by reading a
// single pixel.
QImage icon(QColor color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Lets runOnMainQueue work (queued twice) run.
void drainMainQueue()
{
    // Each processEvents pass runs what the previous pass posted, so three passes cover work that
    // is queued twice.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class MonitoredAppIconViewTest : public testing::Test {
protected:
    // The cache is shared across the process. Clearing it on both sides stops a picture from one
    // test from answering another test's lookup.
    void SetUp() override { MonitoredAppIconCache::shared().clear(); }
    void TearDown() override { MonitoredAppIconCache::shared().clear(); }

    // The provider records every lookup in requests, and answer(i, ...) replies to the i-th one.
    // The indices therefore count lookups from all views in a test.
    FakeMonitoredAppIconProvider provider;
};

}

TEST_F(MonitoredAppIconViewTest, CachedIconIsShownAtOnceWithoutALookup)
{
    MonitoredAppIconCache::shared().insert(QStringLiteral("com.example.Editor"), icon(Qt::red));
    MonitoredAppIconView view(QStringLiteral("com.example.Editor"), 24, 6, &provider);
    view.show();
    ASSERT_TRUE(view.resolvedImage().has_value());
    EXPECT_EQ(view.resolvedImage()->pixelColor(0, 0), QColor(Qt::red));
    // A cache hit resolves the picture at show, so no request reaches the provider.
    EXPECT_TRUE(provider.requests.empty());
}

TEST_F(MonitoredAppIconViewTest, UncachedIconShowsThePlaceholderUntilTheLookupAnswers)
{
    MonitoredAppIconView view(QStringLiteral("com.example.Editor"), 24, 6, &provider);
    // The size hint is the 24 passed in, made square. The placeholder symbol is half of that: 12.
    EXPECT_EQ(view.sizeHint(), QSize(24, 24));
    EXPECT_EQ(view.placeholderSymbolSize(), 12);
    view.show();
    ASSERT_EQ(provider.requests.size(), 1u);
    EXPECT_EQ(provider.requests[0].bundleIdentifier, QStringLiteral("com.example.Editor"));
    EXPECT_TRUE(view.showsPlaceholder());
    provider.answer(0, icon(Qt::green));
    ASSERT_TRUE(view.resolvedImage().has_value());
    // An image answer leaves the shipped-asset name unset, so only one of the two results is
    // present.
    EXPECT_FALSE(view.resolvedAssetName().has_value());

    // Back on screen later: the cache answers.
    view.hide();
    view.show();
    // The first answer went into the shared cache, so showing the view again finds it there and
    // sends no second request.
    EXPECT_EQ(provider.requests.size(), 1u);
}

TEST_F(MonitoredAppIconViewTest, ALateAnswerForAnOldIdentifierIsDropped)
{
    MonitoredAppIconView view(QStringLiteral("com.example.Old"), 24, 6, &provider);
    view.show();
    provider.answer(0, icon(Qt::green));
    ASSERT_FALSE(view.showsPlaceholder());

    // A second lookup for Old is in flight when the identifier changes: the picture clears at once.
    MonitoredAppIconCache::shared().clear();
    view.hide();
    view.show();
    // The cache was cleared, so showing again makes request 1, still for the Old identifier.
    ASSERT_EQ(provider.requests.size(), 2u);
    view.setBundleIdentifier(QStringLiteral("com.example.New"));
    EXPECT_TRUE(view.showsPlaceholder());
    // Changing the identifier on a shown view starts request 2, for New, straight away.
    ASSERT_EQ(provider.requests.size(), 3u);
    provider.answer(1, icon(Qt::blue));
    // The answer to request 1 was for Old, so it leaves the placeholder in place. Only the answer
    // to request 2, for New, resolves the picture.
    EXPECT_TRUE(view.showsPlaceholder());
    provider.answer(2, icon(Qt::yellow));
    ASSERT_TRUE(view.resolvedImage().has_value());
    EXPECT_EQ(view.resolvedImage()->pixelColor(0, 0), QColor(Qt::yellow));
}

TEST_F(MonitoredAppIconViewTest, NoIconFallsBackToAShippedPictureOrKeepsThePlaceholder)
{
    MonitoredAppIconView shipped(QStringLiteral("com.example.Shipped"), 24, 6, &provider);
    shipped.show();
    provider.answer(0, std::nullopt);
    // With no image, the view uses an asset name built from the identifier: the "app-icon-"
    // prefix, with dots turned into underscores.
    EXPECT_EQ(shipped.resolvedAssetName(), QStringLiteral("app-icon-com_example_Shipped"));
    EXPECT_FALSE(shipped.resolvedImage().has_value());

    MonitoredAppIconView unknown(QStringLiteral("com.example.Unknown"), 24, 6, &provider);
    unknown.show();
    provider.answer(1, std::nullopt);
    // This identifier has no shipped picture, so the view keeps its placeholder.
    EXPECT_TRUE(unknown.showsPlaceholder());

    // A view gone before the answer simply drops it.
    auto* gone = new MonitoredAppIconView(QStringLiteral("com.example.Gone"), 24, 6, &provider);
    gone->show();
    delete gone;
    // The request outlives its view. This answer must not touch the deleted view, and the test
    // passes only if the call does not crash.
    provider.answer(2, icon(Qt::red));
}

TEST(MonitoredAppIconAssetNameTest, OnlySafeIdentifiersHaveAName)
{
    struct Case {
        const char* identifier;
        std::optional<QString> name;
    };
    // Letters, digits, dots, hyphens and underscores are accepted. Only the dots change, as
    // "code-oss_2" shows. An empty identifier, a slash, a space, a non-ASCII letter or a percent
    // sign gives nullopt.
    const Case cases[] = {
        { "a.b.Editor", QStringLiteral("app-icon-a_b_Editor") },
        { "com.example.Shipped", QStringLiteral("app-icon-com_example_Shipped") },
        { "code-oss_2", QStringLiteral("app-icon-code-oss_2") },
        { "", std::nullopt },
        { "../../etc/passwd", std::nullopt },
        { "a/b", std::nullopt },
        { "a b", std::nullopt },
        { "com.example.É", std::nullopt },
        { "x%2e", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(MonitoredAppIconView::assetName(QString::fromUtf8(c.identifier)), c.name);
    }
}

TEST(MeasuredHeightReporterTest, ReportsOnlyRealChangesAfterTheLayoutPass)
{
    // The arguments are the current bound, then the measured height. A measured height of zero or
    // less is never reported. A change must be more than half a point: from 300.0, 300.5 is
    // dropped and 301.0 is reported. From a bound of 0, a height of 120 is reported.
    EXPECT_FALSE(MeasuredHeightReporter::shouldReport(300.0, 0.0));
    EXPECT_FALSE(MeasuredHeightReporter::shouldReport(300.0, -4.0));
    EXPECT_FALSE(MeasuredHeightReporter::shouldReport(300.0, 300.4));
    EXPECT_FALSE(MeasuredHeightReporter::shouldReport(300.0, 300.5));
    EXPECT_TRUE(MeasuredHeightReporter::shouldReport(300.0, 301.0));
    EXPECT_TRUE(MeasuredHeightReporter::shouldReport(0.0, 120.0));

    QWidget view;
    double bound = 300.0;
    int writes = 0;
    // The first callback reads the current bound and the second writes a new one. writes counts
    // the setter calls.
    auto* reporter = measuredHeight(
        &view, [&] { return bound; },
        [&](double h) {
            bound = h;
            ++writes;
        });

    // Against a bound of 300, both 0.0 and 300.4 fail shouldReport, so nothing is queued.
    reporter->report(0.0);
    reporter->report(300.4);
    drainMainQueue();
    EXPECT_EQ(writes, 0);

    reporter->report(301.0);
    // Not during the current pass.
    EXPECT_EQ(writes, 0);
    drainMainQueue();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(bound, 301.0);

    // A write that went stale before it ran is dropped.
    reporter->report(350.0);
    // 350 is within 0.2 of the new bound 349.8, under the half-point threshold, so the queued
    // write does not happen.
    bound = 349.8;
    drainMainQueue();
    EXPECT_EQ(writes, 1);
}

TEST(MeasuredHeightReporterTest, FollowsTheViewsLaidOutHeight)
{
    QWidget view;
    double bound = 0.0;
    measuredHeight(
        &view, [&] { return bound; }, [&](double h) { bound = h; });
    // No report call is made here. Resizing the shown view is enough, and the setter receives 240
    // and then 410.
    view.resize(360, 240);
    view.show();
    drainMainQueue();
    EXPECT_EQ(bound, 240.0);
    view.resize(360, 410);
    drainMainQueue();
    EXPECT_EQ(bound, 410.0);
}
