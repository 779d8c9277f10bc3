/*
 * Exercises the About window through AboutWindowController wired to fake services, and also tests
 * AboutView, SupportSorvaneSheet and SupportOptionRow on their own. AboutRig bundles the fakes and
 * passes their addresses to the controller, so each test can read back what the controller asked
 * of the application, the dock setting and the URL opener. The controller tests check that
 * repeated show() calls reuse one fixed-size window, and that closing the window discards the
 * page's state and sets the taskbar policy back. The view tests tie the step animation to the
 * reduce-motion setting, and check the privacy wording, the support amounts and the row borders.
 */
#include "about/AboutHeroMark.h"
#include "about/AboutView.h"
#include "about/AboutWindowController.h"
#include "about/HowItWorksStepView.h"
#include "about/SheetOverlay.h"
#include "about/StripeSupport.h"
#include "about/SupportSorvaneSheet.h"
#include "design/Environment.h"
#include "design/Palette.h"
#include "support/FakeAboutServices.h"
#include "support/FakeAppServices.h"
#include "support/ScopedEnvironmentVariable.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fakes are declared before controller, so they are built first and outlive it. The controller
// receives pointers to them in the braced service list.
struct AboutRig {
    FakeApplication application;
    FakeDockVisibility dock;
    FakeUrlOpener urls;
    FakeFeedbackTransport transport;
    AboutWindowController controller { { &application, &dock, &urls, &transport } };
};

TEST(AboutWindowController, twoRequestsShowOneWindow)
{
    AboutRig rig;
    rig.controller.show();
    QWidget* window = rig.controller.window();
    ASSERT_NE(window, nullptr);
    rig.controller.show();
    EXPECT_EQ(rig.controller.window(), window);
    // Every show() activates the application, even when the window already exists, so two calls
    // count two activations.
    EXPECT_EQ(rig.application.activateCount, 2);
    EXPECT_EQ(window->size(), QSize(640, 720));
    // Equal minimum and maximum sizes keep the 640 by 720 window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About Sorvane"));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Showing leaves the taskbar presence alone.
    EXPECT_TRUE(rig.application.policies.empty());
}

TEST(AboutWindowController, reopeningKeepsThePageAndClosingStartsItAfresh)
{
    AboutRig rig;
    rig.controller.show();
    AboutView* page = rig.controller.page();
    // Reduce motion is forced off so that advanceStep moves the lit step. Under reduce motion the
    // step stays at 0, as the AboutView test below shows.
    Environment::setReduceMotionOverride(page, false);
    page->advanceStep();
    page->presentSupportSheet();
    rig.controller.show();
    EXPECT_EQ(rig.controller.page(), page);
    EXPECT_EQ(page->activeStep(), 1);
    EXPECT_NE(page->supportSheet(), nullptr);

    // Deleting the window is deferred, so processEvents must run before the controller reports no
    // window. The next show() then builds a new page at step 0 with no open sheets.
    rig.controller.window()->close();
    QApplication::processEvents();
    EXPECT_EQ(rig.controller.window(), nullptr);
    rig.controller.show();
    ASSERT_NE(rig.controller.page(), nullptr);
    EXPECT_EQ(rig.controller.page()->activeStep(), 0);
    EXPECT_TRUE(rig.controller.page()->strip()->steps()[0]->isActive());
    EXPECT_EQ(rig.controller.page()->supportSheet(), nullptr);
    EXPECT_EQ(rig.controller.page()->feedbackSheet(), nullptr);
}

TEST(AboutWindowController, closingRestoresTheChosenTaskbarPresence)
{
    // Both dock settings are tried. Showing records no policy, and closing records exactly one:
    // regular when the app shows in the dock, accessory when it doesn't.
    for (const bool showInDock : { true, false }) {
        SCOPED_TRACE(showInDock);
        AboutRig rig;
        rig.dock.showInDock = showInDock;
        rig.controller.show();
        rig.controller.window()->close();
        ASSERT_EQ(rig.application.policies.size(), 1u);
        EXPECT_EQ(rig.application.policies[0], showInDock ? ActivationPolicy::regular : ActivationPolicy::accessory);
    }
}

TEST(AboutView, movesTheLitStepOnlyWithoutReduceMotion)
{
    FakeUrlOpener urls;
    for (const bool reduceMotion : { false, true }) {
        SCOPED_TRACE(reduceMotion);
        AboutView page(&urls, nullptr);
        Environment::setReduceMotionOverride(&page, reduceMotion);
        page.show();
        // With motion allowed, showing the page starts the step timer and the hero pulse. Under
        // reduce motion neither starts, and advanceStep leaves the step at 0.
        EXPECT_EQ(page.isStepTimerRunning(), !reduceMotion);
        EXPECT_EQ(page.heroPulse(), !reduceMotion);
        EXPECT_EQ(page.heroMark()->isPulsing(), !reduceMotion);
        for (int i = 0; i < 5; ++i)
            page.advanceStep();
        EXPECT_EQ(page.activeStep(), reduceMotion ? 0 : 1);
        page.hide();
        // Hiding the page stops the step timer in both cases.
        EXPECT_FALSE(page.isStepTimerRunning());
    }
}

TEST(AboutView, privacyTextSaysWhatThisBuildSends)
{
    // With both flags false, the sentence names only the local store and the feedback the user
    // sends. The first flag adds the update-check wording, and the second adds the crash-report
    // wording.
    EXPECT_TRUE(AboutView::privacySentence(false, false).contains(QStringLiteral("local SQLite store")));
    EXPECT_TRUE(AboutView::privacySentence(false, false).contains(QStringLiteral("Only feedback you send leaves")));
    EXPECT_TRUE(AboutView::privacySentence(true, false).contains(QStringLiteral("update checks")));
    EXPECT_FALSE(AboutView::privacySentence(true, false).contains(QStringLiteral("crash")));
    EXPECT_TRUE(AboutView::privacySentence(true, true).contains(QStringLiteral("crash reports")));
}

TEST(SupportSorvaneSheet, listsTheThreeAmountsAndOpensTheClickedCheckout)
{
    // The sheet's rows carry these three options. Each option has its own checkout URL, and the
    // pairwise comparisons below check that all three differ.
    const QList<StripeSupport::Option>& options = StripeSupport::options();
    ASSERT_EQ(options.size(), 3);
    FakeUrlOpener urls;
    SupportSorvaneSheet sheet(&urls);
    QStringList labels;
    QList<bool> recommended;
    for (const SupportOptionRow* row : sheet.rows()) {
        labels << row->accessibleName();
        recommended << row->option().isRecommended;
        EXPECT_EQ(row->accessibleDescription(), QStringLiteral("Opens checkout in browser"));
    }
    EXPECT_EQ(labels, (QStringList { "Coffee, $5", "Slow afternoon, $10", "Keep Sorvane going, $20" }));
    EXPECT_EQ(recommended, (QList<bool> { false, true, false }));
    EXPECT_NE(options[0].checkoutURL, options[1].checkoutURL);
    EXPECT_NE(options[1].checkoutURL, options[2].checkoutURL);
    EXPECT_NE(options[0].checkoutURL, options[2].checkoutURL);

    bool dismissed = false;
    QObject::connect(&sheet, &SheetContent::dismissRequested, [&] { dismissed = true; });
    // The opener is made to report failure. Clicking the third row still passes its URL to the
    // opener once and doesn't dismiss the sheet. Only the close button dismisses it, and that
    // opens nothing.
    urls.succeeds = false;
    sheet.rows()[2]->click();
    EXPECT_EQ(urls.opened, (QList<QUrl> { options[2].checkoutURL }));
    EXPECT_FALSE(dismissed);
    sheet.closeButton()->click();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(urls.opened.size(), 1);
}

TEST(SupportOptionRow, onlyTheRecommendedRowWearsTheAccentOutlineAtRest)
{
    // With the first flag set, the width is 1.0 whatever the second flag is. Without it, the width
    // is 0.5 and the colour is the plain hairline unless the second flag is set. The alpha is 0.30
    // with the first flag alone, 0.35 with the second alone, and 0.50 with both.
    EXPECT_EQ(SupportOptionRow::border(true, false).width, 1.0);
    EXPECT_EQ(SupportOptionRow::border(true, true).width, 1.0);
    EXPECT_EQ(SupportOptionRow::border(false, false).width, 0.5);
    EXPECT_EQ(SupportOptionRow::border(false, false).color, Palette::hairline());
    EXPECT_NEAR(SupportOptionRow::border(false, true).color.alphaF(), 0.35, 0.01);
    EXPECT_NEAR(SupportOptionRow::border(true, false).color.alphaF(), 0.30, 0.01);
    EXPECT_NEAR(SupportOptionRow::border(true, true).color.alphaF(), 0.50, 0.01);
}

}
