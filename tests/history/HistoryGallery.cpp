// Renders the Moments tab to PNG at 1x and 2x: an empty store, a lived-in week, one row open, and
// long wording, each in the popover's frame and as the full unclipped content.
#include "design/Animation.h"
#include "design/Palette.h"
#include "design/PopoverTabScroll.h"
#include "history/HistoryFixture.h"
#include "history/HistoryTabView.h"
#include "history/RecoveryTimelineView.h"
#include "history/TimelineExpandableRow.h"
#include "history/WeeklyReflectionView.h"
#include "model/L10n.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

namespace {

constexpr int popoverWidth = 380;

QImage render(QWidget* widget, int scale)
{
    QImage image(widget->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    QLinearGradient backdrop(0, 0, widget->width(), widget->height());
    backdrop.setColorAt(0, backdropTopColor(CognitiveLoadLevel::focused));
    backdrop.setColorAt(1, backdropBottomColor(CognitiveLoadLevel::focused));
    painter.fillRect(QRect(QPoint(0, 0), widget->size()), backdrop);
    painter.end();
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool save(QWidget* widget, const QDir& folder, const QString& name)
{
    bool ok = true;
    for (const int scale : { 1, 2 }) {
        const QString file = folder.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(scale));
        if (!render(widget, scale).save(file)) {
            std::fprintf(stderr, "history_gallery: cannot write %s\n", qPrintable(file));
            ok = false;
        }
    }
    return ok;
}

// The tab as the popover shows it, and its whole content without the scroll view's clipping.
bool saveTab(HistoryFixture& store, const QDir& folder, const QString& name, bool openFirstRow)
{
    HistoryTabView tab([&store] { return &store.context(); }, store.clock());
    tab.setFixedWidth(popoverWidth);
    tab.show();
    tab.timeline()->reload();
    tab.weeklyReflection()->loadMetrics();
    if (openFirstRow && !tab.timeline()->snapshot().buckets.empty()) {
        const QUuid id = tab.timeline()->snapshot().buckets.front().events.front().id();
        tab.timeline()->toggleExpanded(id, false);
    }
    tab.adjustSize();
    tab.resize(popoverWidth, PopoverTabScroll::maxHeight);
    // Layout requests climb one level per pass of the event loop.
    for (int pass = 0; pass < 8; ++pass)
        QApplication::processEvents();
    bool ok = save(&tab, folder, name);

    QWidget* content = tab.scroll()->content();
    content->resize(content->width(),
        content->heightForWidth(content->width()) > 0 ? content->heightForWidth(content->width())
                                                      : content->sizeHint().height());
    QApplication::processEvents();
    ok = save(content, folder, name + QStringLiteral("-full")) && ok;
    return ok;
}

void fillLongWording(HistoryFixture& store)
{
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
    store.addRecovery(HistoryFixture::Recovery { at(0, 11), QStringLiteral("breathe"), true, 300, 300 });
    store.addReflection(at(0, 11) + 400, QStringLiteral("breathe"), QStringLiteral("same"));
    store.addRecovery(HistoryFixture::Recovery { at(0, 14), QStringLiteral("breathe"), true, 300, 300 });
    store.addPassed(at(0, 15), 4);
    store.addPassed(at(0, 16), 1);
    store.addSession(HistoryFixture::Session { at(8, 10), 12000, QStringLiteral("com.example.design"),
        QStringLiteral("Vector Illustration Studio Professional Edition"), false, 80, QStringLiteral("design") });
    store.addRecovery(HistoryFixture::Recovery { at(8, 15), QStringLiteral("hydration"), false, 0, 120 });
    store.save();
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery"));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "history_gallery: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    AnimationSettings::setInstant(true);

    bool ok = true;
    {
        HistoryFixture store;
        ok = saveTab(store, folder, QStringLiteral("moments-empty"), false) && ok;
    }
    {
        HistoryFixture store;
        store.fillTypicalWeek();
        ok = saveTab(store, folder, QStringLiteral("moments-week"), false) && ok;
        ok = saveTab(store, folder, QStringLiteral("moments-week-open"), true) && ok;
    }
    {
        HistoryFixture store;
        fillLongWording(store);
        ok = saveTab(store, folder, QStringLiteral("moments-long-wording"), true) && ok;
    }
    return ok ? 0 : 1;
}
