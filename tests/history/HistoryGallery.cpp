// Pictures of the Moments tab from shown windows, at 1x and 2x: an empty store, a lived-in week, one row
// open, and long wording, each in the popover's frame and as the full unclipped content.
#include "design/Animation.h"
#include "design/Palette.h"
#include "design/PopoverTabScroll.h"
#include "history/HistoryFixture.h"
#include "history/HistoryTabView.h"
#include "history/RecoveryTimelineView.h"
#include "history/TimelineExpandableRow.h"
#include "history/WeeklyReflectionView.h"
#include "model/L10n.h"
#include "support/GalleryCapture.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Every picture fixes the tab to this width, the popover's. The height comes from
// PopoverTabScroll::maxHeight.
constexpr int popoverWidth = 380;

// The widget over the popover's backdrop, from a shown window.
void save(QWidget* widget, const QString& name)
{
    // A diagonal gradient in the focused level's two backdrop colours is painted first, from the
    // top-left to the bottom-right corner. Translucent parts of the tab then read as they do over
    // the popover.
    GalleryCapture::saveOver(widget, name, [](QPainter& painter, const QSize& size) {
        QLinearGradient backdrop(0, 0, size.width(), size.height());
        backdrop.setColorAt(0, backdropTopColor(CognitiveLoadLevel::focused));
        backdrop.setColorAt(1, backdropBottomColor(CognitiveLoadLevel::focused));
        painter.fillRect(QRect(QPoint(0, 0), size), backdrop);
    });
}

// The tab as the popover shows it, and its whole content without the scroll view's clipping.
void saveTab(HistoryFixture& store, const QString& name, bool openFirstRow)
{
    // The context source captures the fixture by reference, so the fixture must outlive the tab.
    // Both live only within this call.
    HistoryTabView tab([&store] { return &store.context(); }, store.clock());
    tab.setFixedWidth(popoverWidth);
    tab.show();
    tab.timeline()->reload();
    tab.weeklyReflection()->loadMetrics();
    // With an empty store there is no first bucket, so the empty picture never tries to open a
    // row. Otherwise the first event of the newest bucket is opened.
    if (openFirstRow && !tab.timeline()->snapshot().buckets.empty()) {
        const QUuid id = tab.timeline()->snapshot().buckets.front().events.front().id();
        tab.timeline()->toggleExpanded(id, false);
    }
    // The size hint is settled first, then the frame is clamped to the popover's width and its
    // maximum height.
    tab.adjustSize();
    tab.resize(popoverWidth, PopoverTabScroll::maxHeight);
    // Layout requests climb one level per pass of the event loop.
    for (int pass = 0; pass < 8; ++pass)
        QApplication::processEvents();
    save(&tab, name);

    QWidget* content = tab.scroll()->content();
    // The content grows to its full height so that nothing is clipped. It uses heightForWidth when
    // the layout reports a positive value and otherwise the size hint's height.
    content->resize(content->width(),
        content->heightForWidth(content->width()) > 0 ? content->heightForWidth(content->width())
                                                      : content->sizeHint().height());
    // One more pass of the event loop lets the resized content lay out before it is captured.
    QApplication::processEvents();
    save(content, name + QStringLiteral("-full"));
}

void fillLongWording(HistoryFixture& store)
{
    // Rows are placed by days back from the clock's local date and a local hour. For example,
    // at(8, 10) is 10:00 eight local days before today, so the long names also appear in an older
    // bucket.
    const Date now = store.clock().now();
    const QDate today = now.toQDateTime().date();
    auto at = [&](int daysBack, int hour) {
        const QDate day = today.addDays(-daysBack);
        return HistoryFixture::local(day.year(), day.month(), day.day(), hour);
    };
    store.addSession(HistoryFixture::Session { at(0, 9), 5400, QStringLiteral("org.example.very.long.identifier"),
        QStringLiteral("An Integrated Development Environment With A Remarkably Long Name"), false, 91 });
    store.addSession(HistoryFixture::Session { at(0, 12), 900, QStringLiteral("com.example.chat"),
        QStringLiteral("Team Conversations & Announcements Workspace"), false, 60, QStringLiteral("communication") });
    // The reflection is recorded 400 seconds after the break starts, so it sits just after the
    // break's 300 completed seconds.
    store.addRecovery(HistoryFixture::Recovery { at(0, 11), QStringLiteral("breathe"), true, 300, 300 });
    store.addReflection(at(0, 11) + 400, QStringLiteral("breathe"), QStringLiteral("same"));
    store.addRecovery(HistoryFixture::Recovery { at(0, 14), QStringLiteral("breathe"), true, 300, 300 });
    store.addPassed(at(0, 15), 4);
    store.addPassed(at(0, 16), 1);
    store.addSession(HistoryFixture::Session { at(8, 10), 12000, QStringLiteral("com.example.design"),
        QStringLiteral("Vector Illustration Studio Professional Edition"), false, 80, QStringLiteral("design") });
    // A stopped hydration break, with 0 of its 120 planned seconds done, gives the long-wording
    // picture a break that was not completed.
    store.addRecovery(HistoryFixture::Recovery { at(8, 15), QStringLiteral("hydration"), false, 0, 120 });
    store.save();
}

}

int main(int argc, char** argv)
{
    GalleryCapture::runAtBothScales(argc, argv);
    QApplication app(argc, argv);
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Instant animations make an opened row fully expanded by the time it is captured.
    AnimationSettings::setInstant(true);

    {
        // Each scenario has its own fixture in its own scope, so no store shares rows with
        // another. The week fixture serves both the closed and the open picture.
        HistoryFixture store;
        saveTab(store, QStringLiteral("moments-empty"), false);
    }
    {
        HistoryFixture store;
        store.fillTypicalWeek();
        saveTab(store, QStringLiteral("moments-week"), false);
        saveTab(store, QStringLiteral("moments-week-open"), true);
    }
    {
        HistoryFixture store;
        fillLongWording(store);
        saveTab(store, QStringLiteral("moments-long-wording"), true);
    }
    return GalleryCapture::exitCode();
}
