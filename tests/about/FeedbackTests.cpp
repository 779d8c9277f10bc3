/*
 * Covers the feedback path from typed text to a posted request and back. FeedbackPayload trims and
 * serialises the fields. FeedbackSheet allows Send only for a non-blank message and turns the
 * transport's answer into a status. FeedbackWindowController keeps a single window for the sheet.
 * FakeFeedbackTransport records each post along with its completion, and answer() completes the
 * latest one, so each test moves the sheet by hand from idle through sending to sent or failed.
 */
#include "about/AboutView.h"
#include "about/FeedbackPayload.h"
#include "about/FeedbackSheet.h"
#include "about/FeedbackWindowController.h"
#include "about/SheetOverlay.h"
#include "about/WrappingText.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "support/FakeAboutServices.h"
#include "support/FakeAppServices.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Parses a recorded post's body as JSON. A body that isn't a JSON object gives an empty object, so
// a field looked up in it reads as an empty string.
QJsonObject bodyOf(const FakeFeedbackTransport::Post& post)
{
    return QJsonDocument::fromJson(post.body).object();
}

TEST(FeedbackPayload, trimsTheTextsAndDashesMissingVersions)
{
    // Spaces, newlines and tabs are trimmed from both ends of the message. A blank email becomes
    // empty, the missing build becomes an em dash, and the OS line passes through unchanged.
    const auto payload = FeedbackPayload::make(QStringLiteral("  \n It crashes on wake \n\t"), QStringLiteral("   "),
        AppVersionInfo { QStringLiteral("1.2.0"), std::nullopt }, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    ASSERT_TRUE(payload.has_value());
    const QJsonObject body = QJsonDocument::fromJson(payload->json()).object();
    // Six keys in all: the five filled fields plus a website key that is present and empty.
    EXPECT_EQ(body.size(), 6);
    EXPECT_EQ(body["message"].toString(), QStringLiteral("It crashes on wake"));
    EXPECT_EQ(body["email"].toString(), QString());
    EXPECT_EQ(body["appVersion"].toString(), QStringLiteral("1.2.0"));
    EXPECT_EQ(body["build"].toString(), QStringLiteral("\u2014"));
    EXPECT_EQ(body["osVersion"].toString(), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    ASSERT_TRUE(body.contains("website"));
    EXPECT_EQ(body["website"].toString(), QString());

    // A message that trims to nothing produces no payload, here with the other arguments empty as
    // well.
    EXPECT_FALSE(FeedbackPayload::make(QStringLiteral(" \n\t "), QString(), {}, QString()).has_value());
}

TEST(AppVersionInfo, showsADashForEachMissingPart)
{
    // versionLine has the form "Version <version> (<build>)", and each missing part is replaced by
    // an em dash on its own.
    EXPECT_EQ((AppVersionInfo { QStringLiteral("1.0.0"), QStringLiteral("7") }.versionLine()),
        QStringLiteral("Version 1.0.0 (7)"));
    EXPECT_EQ(
        (AppVersionInfo { std::nullopt, QStringLiteral("7") }.versionLine()), QStringLiteral("Version \u2014 (7)"));
    EXPECT_EQ((AppVersionInfo { QStringLiteral("1.0.0"), std::nullopt }.versionLine()),
        QStringLiteral("Version 1.0.0 (\u2014)"));
    EXPECT_EQ(AppVersionInfo {}.versionLine(), QStringLiteral("Version \u2014 (\u2014)"));
}

TEST(FeedbackSheet, sendsOnlyATrimmedMessageThatIsNotBlank)
{
    FakeFeedbackTransport transport;
    FeedbackSheet sheet(&transport);
    // A blank message disables Send. Calling send() directly still posts nothing and leaves the
    // status idle, so the check lives in send() as well as in the button.
    sheet.setMessage(QStringLiteral("  \n  "));
    EXPECT_FALSE(sheet.canSend());
    EXPECT_FALSE(sheet.sendButton()->isEnabled());
    sheet.send();
    EXPECT_TRUE(transport.posts.empty());
    EXPECT_EQ(sheet.status(), FeedbackSheet::Status::idle);

    sheet.setMessage(QStringLiteral("\n Love the breathing view \n"));
    sheet.setEmail(QStringLiteral(" me@example.org "));
    EXPECT_TRUE(sheet.sendButton()->isEnabled());
    // A real mouse click on the enabled button posts once to the default endpoint, with both the
    // message and the email trimmed.
    QTest::mouseClick(sheet.sendButton(), Qt::LeftButton);
    ASSERT_EQ(transport.posts.size(), 1u);
    EXPECT_EQ(transport.posts[0].endpoint, QUrl(QStringLiteral("https://sorvane.app/api/feedback")));
    EXPECT_EQ(bodyOf(transport.posts[0])["message"].toString(), QStringLiteral("Love the breathing view"));
    EXPECT_EQ(bodyOf(transport.posts[0])["email"].toString(), QStringLiteral("me@example.org"));
}

// Any 2xx answer is sent; every other status, and no answer at all, is a failure that keeps the text.
TEST(FeedbackSheet, theAnswerDecidesBetweenSentAndFailed)
{
    struct Case {
        std::optional<int> status;
        FeedbackSheet::Status result;
    };
    // The pairs 199/200 and 299/300 fix both ends of the 2xx range. nullopt means the transport
    // got no answer at all.
    const Case cases[] = { { 200, FeedbackSheet::Status::sent }, { 204, FeedbackSheet::Status::sent },
        { 299, FeedbackSheet::Status::sent }, { 199, FeedbackSheet::Status::failed },
        { 300, FeedbackSheet::Status::failed }, { 404, FeedbackSheet::Status::failed },
        { 500, FeedbackSheet::Status::failed }, { std::nullopt, FeedbackSheet::Status::failed } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.value_or(-1));
        FakeFeedbackTransport transport;
        FeedbackSheet sheet(&transport);
        sheet.setMessage(QStringLiteral("Hello"));
        sheet.send();
        // While a post is in flight, the editor and Send are disabled but close stays enabled, so
        // the sheet can still be dismissed.
        EXPECT_EQ(sheet.status(), FeedbackSheet::Status::sending);
        EXPECT_FALSE(sheet.messageEditor()->isEnabled());
        EXPECT_FALSE(sheet.sendButton()->isEnabled());
        EXPECT_TRUE(sheet.closeButton()->isEnabled());
        transport.answer(c.status);
        EXPECT_EQ(sheet.status(), c.result);
        const bool failed = c.result == FeedbackSheet::Status::failed;
        // isVisibleTo(&sheet) checks visibility inside the sheet without showing it on screen. On
        // failure, the failure line and the editor are shown. On success, the Done button takes
        // their place. In both cases the message is kept.
        EXPECT_EQ(sheet.failureLine()->isVisibleTo(&sheet), failed);
        EXPECT_EQ(sheet.messageEditor()->isVisibleTo(&sheet), failed);
        EXPECT_EQ(sheet.doneButton()->isVisibleTo(&sheet), !failed);
        EXPECT_EQ(sheet.message(), QStringLiteral("Hello"));
    }
}

TEST(FeedbackSheet, sendingAgainAfterAFailureHidesTheFailureLine)
{
    FakeFeedbackTransport transport;
    FeedbackSheet sheet(&transport);
    sheet.setMessage(QStringLiteral("Hello"));
    sheet.send();
    // After a 500, the failure line shows this text. Editing the message doesn't hide it. Only a
    // new send() hides it, and that send posts a second time.
    transport.answer(500);
    EXPECT_EQ(sheet.failureLine()->text(),
        QStringLiteral("Couldn't send feedback. Please check your connection and try again."));
    sheet.setMessage(QStringLiteral("Hello again"));
    EXPECT_TRUE(sheet.failureLine()->isVisibleTo(&sheet));
    sheet.send();
    EXPECT_FALSE(sheet.failureLine()->isVisibleTo(&sheet));
    EXPECT_EQ(transport.posts.size(), 2u);
}

// The form is closed while its post is in flight: the late answer changes nothing and opens nothing
// (under ASan a write to the gone form would end the test).
TEST(FeedbackSheet, anAnswerAfterTheFormIsGoneGoesNowhere)
{
    FakeFeedbackTransport transport;
    auto sheet = std::make_unique<FeedbackSheet>(&transport);
    int statusChanges = 0;
    // statusChanged is counted to show that nothing reaches the destroyed sheet. The one change
    // before destruction is the move to sending.
    QObject::connect(sheet.get(), &FeedbackSheet::statusChanged, [&] { ++statusChanges; });
    sheet->setMessage(QStringLiteral("Hello"));
    sheet->send();
    ASSERT_EQ(statusChanges, 1); // sending
    // The top-level widgets that exist before destruction are the baseline for spotting any window
    // the late answer might open.
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();
    sheet.reset();
    ASSERT_EQ(transport.posts.size(), 1u);
    // The transport still holds the completion after the sheet is gone, so answer() really calls
    // it. Afterwards the fake holds none, and the status count hasn't moved.
    ASSERT_TRUE(transport.posts.back().completion);

    transport.answer(200);
    QApplication::processEvents();
    EXPECT_EQ(statusChanges, 1);
    EXPECT_FALSE(transport.posts.back().completion);
    // Any new top-level widget must be hidden. If one isn't, its title is printed.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_TRUE(windowsBefore.contains(widget) || !widget->isVisible()) << qPrintable(widget->windowTitle());
}

TEST(FeedbackWindowController, reusesTheOpenWindowWithItsTextAndStartsAfreshAfterClosing)
{
    FakeFeedbackTransport transport;
    FakeApplication application;
    FeedbackWindowController controller(&transport, &application);
    controller.show();
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    // The window is exactly as wide as the sheet and has no title-bar close button. It is closed
    // through the sheet's own close button instead.
    EXPECT_EQ(window->width(), FeedbackSheet::sheetWidth);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    controller.sheet()->setMessage(QStringLiteral("Half written"));

    controller.show();
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(controller.sheet()->message(), QStringLiteral("Half written"));
    EXPECT_EQ(application.activateCount, 2);

    // Clicking close and letting the deferred deletion run drops the window. The next show()
    // builds a fresh, empty sheet. Unlike the About window, this controller sets no taskbar
    // policy.
    QTest::mouseClick(controller.sheet()->closeButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(controller.window(), nullptr);
    controller.show();
    ASSERT_NE(controller.sheet(), nullptr);
    EXPECT_EQ(controller.sheet()->message(), QString());
    EXPECT_TRUE(application.policies.empty());
}

// A failure adds a line under the fields: the shown window grows with it, so the e-mail field stays
// below the message box; a new Send takes the line away again and the window fits once more.
TEST(FeedbackWindowController, theWindowGrowsToFitTheFailureLine)
{
    FakeFeedbackTransport transport;
    // With a null application, the controller still shows its window; there is just nothing to
    // activate.
    FeedbackWindowController controller(&transport, nullptr);
    controller.show();
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    // Waiting until the window is exposed means its height has been through layout before it is
    // taken as the baseline.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const int emptyHeight = window->height();
    FeedbackSheet* sheet = controller.sheet();
    sheet->setMessage(QStringLiteral("It forgets my volume"));
    sheet->send();
    transport.answer(500);
    QApplication::processEvents();

    ASSERT_EQ(sheet->status(), FeedbackSheet::Status::failed);
    EXPECT_TRUE(sheet->failureLine()->isVisible());
    EXPECT_GT(window->height(), emptyHeight);
    // The grown height equals the sheet's heightForWidth at the fixed sheet width, so the window
    // follows the sheet's preferred height.
    EXPECT_EQ(window->height(), sheet->heightForWidth(FeedbackSheet::sheetWidth));
    const QWidget* messageBox = sheet->messageEditor()->parentWidget();
    const QWidget* emailBox = sheet->emailField()->parentWidget();
    // Each rectangle is mapped into window coordinates to compare vertical order: the 120-pixel
    // message box, then the email field, then the failure line, then Send, which must end inside
    // the window.
    const QRect message(messageBox->mapTo(window, QPoint(0, 0)), messageBox->size());
    const QRect email(emailBox->mapTo(window, QPoint(0, 0)), emailBox->size());
    const QRect failure(sheet->failureLine()->mapTo(window, QPoint(0, 0)), sheet->failureLine()->size());
    EXPECT_EQ(message.height(), 120);
    EXPECT_LT(message.bottom(), email.top());
    EXPECT_LT(email.bottom(), failure.top());
    const QRect send(sheet->sendButton()->mapTo(window, QPoint(0, 0)), sheet->sendButton()->size());
    EXPECT_LT(failure.bottom(), send.top());
    EXPECT_LE(send.bottom(), window->height());

    // Sending again hides the failure line, and the window shrinks back to exactly its empty
    // height.
    sheet->send();
    QApplication::processEvents();
    EXPECT_FALSE(sheet->failureLine()->isVisible());
    EXPECT_EQ(window->height(), emptyHeight);
}

// Closing the form in the About page leaves a standalone window, and the text in it, alone.
TEST(FeedbackWindowController, closingTheSheetElsewhereLeavesTheWindowOpen)
{
    FakeFeedbackTransport transport;
    FakeUrlOpener urls;
    FeedbackWindowController controller(&transport, nullptr);
    controller.show();
    controller.sheet()->setMessage(QStringLiteral("Unsent"));

    // The page builds its own FeedbackSheet, separate from the controller's. Emitting
    // dismissRequested on it removes only the page's overlay. The standalone window and its unsent
    // text are left as they were.
    AboutView page(&urls, &transport);
    page.presentFeedbackSheet();
    ASSERT_NE(page.feedbackSheet(), nullptr);
    auto* sheet = qobject_cast<FeedbackSheet*>(page.feedbackSheet()->sheet());
    ASSERT_NE(sheet, nullptr);
    emit sheet->dismissRequested();
    QApplication::processEvents();
    EXPECT_EQ(page.feedbackSheet(), nullptr);
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_EQ(controller.sheet()->message(), QStringLiteral("Unsent"));
}

}
