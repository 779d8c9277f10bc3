// Pictures of the About window, its blocks and its sheets, each from a shown window, at 1x and 2x, in
// the folder given on the command line. The signature is drawn at chosen animation times.

#include "about/AboutStyle.h"
#include "about/AboutView.h"
#include "about/AuthorNoteCard.h"
#include "about/AuthorSignatureView.h"
#include "about/FeedbackSheet.h"
#include "about/FeedbackWindowController.h"
#include "about/SheetOverlay.h"
#include "about/SupportSorvaneSheet.h"
#include "about/SupportThankYouSheet.h"
#include "design/Animation.h"
#include "design/Environment.h"
#include "support/FakeAboutServices.h"
#include "support/GalleryCapture.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A clock held at a settable second count, starting at 1000. Steady time and the date both come
// from that one value, so animations are drawn at exactly the chosen moment.
class GalleryTime final : public AnimationTimeSource {
public:
    double steadySeconds() const override { return m_seconds; }
    Date date() const override { return Date::fromReference(m_seconds); }
    void set(double seconds) { m_seconds = seconds; }

private:
    double m_seconds { 1000 };
};

void settle()
{
    GalleryCapture::settle();
}

// The widget's picture over a background, from a shown window.
void save(QWidget* widget, const QString& name, const QColor& background = AboutStyle::pageBottom(),
    bool pageGradient = false)
{
    // Pending layout and paint work settles before the capture, so the picture shows the finished
    // state.
    settle();
    // The callback paints the background, and optionally the page gradient, beneath the widget's
    // picture.
    GalleryCapture::saveOver(widget, name, [background, pageGradient](QPainter& painter, const QSize& size) {
        painter.fillRect(QRect(QPoint(0, 0), size), background);
        if (pageGradient)
            AboutStyle::paintPageGradient(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    });
}

// A page-coloured frame around a sheet, as it shows over the About page.
QWidget* framed(QWidget* sheet, int margin = 24)
{
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(sheet);
    // The frame is sized from the sheet's height for its current width, plus the margin on both
    // sides.
    frame->resize(sheet->width() + 2 * margin, sheet->heightForWidth(sheet->width()) + 2 * margin);
    return frame;
}

}

int main(int argc, char** argv)
{
    // Runs before the QApplication is constructed and receives the same arguments.
    GalleryCapture::runAtBothScales(argc, argv);
    QApplication app(argc, argv);
    // Animations finish at once, so each picture shows the end state of any transition it
    // triggers.
    AnimationSettings::setInstant(true);
    GalleryTime time;
    FakeUrlOpener urls;
    FakeFeedbackTransport transport;

    // The window as it opens, and the whole page top to bottom.
    {
        AboutView page(&urls, &transport);
        Environment::setTimeSource(&page, &time);
        Environment::setReduceMotionOverride(&page, true);
        page.show();
        settle();
        save(&page, QStringLiteral("about-window"));
        QWidget* content = page.scrollArea()->widget();
        // The content is stretched to its full height-for-width, or to its size hint when that is
        // not positive. The picture then holds the whole page, not just the visible part of the
        // scroll area.
        content->resize(content->width(),
            content->heightForWidth(content->width()) > 0 ? content->heightForWidth(content->width())
                                                          : content->sizeHint().height());
        save(content, QStringLiteral("about-page-full"), AboutStyle::pageBottom(), true);

        page.advanceStep();
        page.presentSupportSheet();
        save(&page, QStringLiteral("about-window-support-sheet"));
        // The support sheet is dismissed first, so only the feedback sheet shows in the next
        // picture.
        page.supportSheet()->dismiss();
        page.presentFeedbackSheet();
        save(&page, QStringLiteral("about-window-feedback-sheet"));
    }

    // The signature while it writes and when it is done.
    for (const double at : { 0.0, 0.4, 0.7, 1.0, 1.3, 2.0 }) {
        AuthorNoteCard card(true);
        Environment::setTimeSource(&card, &time);
        // Reduce motion stays off here, so the signature animates instead of appearing complete.
        Environment::setReduceMotionOverride(&card, false);
        card.setFixedWidth(568);
        card.resize(568, card.heightForWidth(568));
        time.set(1000);
        card.show();
        time.set(1000 + at);
        // The time is formatted with one decimal, so 0.4 gives "note-card-0.4s".
        save(&card, QStringLiteral("note-card-%1s").arg(at, 0, 'f', 1), AboutStyle::pageBottom());
        save(card.signature(), QStringLiteral("signature-%1s").arg(at, 0, 'f', 1), AboutStyle::pageTop());
        // The card is hidden before the next one is built and shown.
        card.hide();
    }

    // The feedback form in each status.
    {
        struct Face {
            const char* name;
            // A missing outer value means no answer is delivered, leaving a sent message pending.
            // A present value holds the HTTP status the transport answers with.
            std::optional<std::optional<int>> answer; // none: still sending
            bool send;
            const char* message;
        };
        const Face faces[] = {
            { "feedback-idle-empty", std::nullopt, false, "" },
            { "feedback-idle-text", std::nullopt, false, "The breathing view could start a little slower." },
            { "feedback-sending", std::nullopt, true, "The breathing view could start a little slower." },
            { "feedback-failed", std::optional<int>(500), true, "The breathing view could start a little slower." },
            { "feedback-sent", std::optional<int>(204), true, "The breathing view could start a little slower." },
        };
        for (const Face& face : faces) {
            // Each face gets a fresh transport, so an answer from an earlier face cannot reach
            // this sheet.
            FakeFeedbackTransport faceTransport;
            // The sheet has no parent until framed puts it in the frame's layout. The frame's
            // unique_ptr then deletes both.
            auto* sheet = new FeedbackSheet(&faceTransport);
            sheet->setMessage(QString::fromUtf8(face.message));
            if (face.send)
                sheet->send();
            // The answer comes only after send, so it resolves the post the sheet started.
            if (face.answer)
                faceTransport.answer(*face.answer);
            std::unique_ptr<QWidget> frame(framed(sheet));
            save(frame.get(), QString::fromLatin1(face.name));
        }
    }

    // The standalone feedback window after a failed post: it grew to fit the failure line.
    {
        FakeFeedbackTransport windowTransport;
        FeedbackWindowController controller(&windowTransport, nullptr);
        controller.show();
        controller.sheet()->setMessage(QStringLiteral("The breathing view could start a little slower."));
        controller.sheet()->send();
        windowTransport.answer(500);
        // The whole standalone window is captured, not a widget framed over a background.
        GalleryCapture::saveWindow(controller.window(), QStringLiteral("feedback-window-failed"));
        controller.window()->close();
    }

    {
        std::unique_ptr<QWidget> frame(framed(new SupportSorvaneSheet(&urls)));
        save(frame.get(), QStringLiteral("support-sheet"));
    }
    {
        std::unique_ptr<QWidget> frame(framed(new SupportThankYouSheet));
        save(frame.get(), QStringLiteral("thank-you-sheet"));
    }
    // The result of all the captures decides the process's exit code.
    return GalleryCapture::exitCode();
}
