// Renders every step of the welcome tour, the phases of its last page and the three states of the
// first-run screen offscreen to PNG, at 1x and 2x, into the folder given on the command line.

#include "OnboardingFixture.h"
#include "about/AboutStyle.h"
#include "design/Animation.h"
#include "design/Environment.h"
#include "onboarding/OnboardingDoneHero.h"
#include "onboarding/OnboardingTourView.h"
#include "onboarding/OnboardingView.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <cstdio>

namespace {

class GalleryTime final : public AnimationTimeSource {
public:
    double steadySeconds() const override { return m_seconds; }
    Date date() const override { return Date::fromReference(m_seconds); }

private:
    double m_seconds { 1000 };
};

QString g_folder;
int g_failures = 0;

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

void save(QWidget* widget, const QString& name, const QColor& background)
{
    settle();
    for (const int ratio : { 1, 2 }) {
        QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(background);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QString path = QStringLiteral("%1/%2@%3x.png").arg(g_folder, name).arg(ratio);
        if (!image.save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            ++g_failures;
        }
    }
}

void renderTour(GalleryTime& time)
{
    const std::pair<OnboardingTourView::Step, const char*> steps[] = {
        { OnboardingTourView::Step::welcome, "tour-1-welcome" },
        { OnboardingTourView::Step::why, "tour-2-why" },
        { OnboardingTourView::Step::howItWorks, "tour-3-how-it-works" },
        { OnboardingTourView::Step::levels, "tour-4-levels" },
    };
    for (const auto& [step, name] : steps) {
        OnboardingRig rig;
        OnboardingTourView view(rig.services(), step, [](bool) {});
        Environment::setTimeSource(&view, &time);
        Environment::setReduceMotionOverride(&view, true);
        view.show();
        save(&view, QString::fromLatin1(name), AboutStyle::windowBackground());
    }

    const std::pair<SessionAccess, const char*> permissions[] = {
        { SessionAccess::none, "tour-5-permissions-none" },
        { SessionAccess::windowTrackingOnly, "tour-5-permissions-window-tracking" },
        { SessionAccess::granted, "tour-5-permissions-granted" },
        { SessionAccess::needsRestart, "tour-5-permissions-restart" },
    };
    for (const auto& [access, name] : permissions) {
        OnboardingRig rig(access);
        rig.notificationServer.available = access != SessionAccess::none;
        if (access == SessionAccess::granted)
            rig.app.state->setLaunchAtLogin(true);
        OnboardingTourView view(rig.services(), OnboardingTourView::Step::permissions, [](bool) {});
        Environment::setTimeSource(&view, &time);
        Environment::setReduceMotionOverride(&view, true);
        view.show();
        rig.notifications->refreshPermissionState(std::function<void()>());
        save(&view, QString::fromLatin1(name), AboutStyle::windowBackground());
    }

    // The last page: each phase of the finishing animation, then its Reduce Motion state.
    {
        OnboardingRig rig;
        OnboardingTourView view(rig.services(), OnboardingTourView::Step::done, [](bool) {});
        Environment::setTimeSource(&view, &time);
        Environment::setReduceMotionOverride(&view, false);
        view.show();
        save(&view, QStringLiteral("tour-6-done-phase-1"), AboutStyle::windowBackground());
        const double waits[]
            = { OnboardingDoneHero::phase2Delay, OnboardingDoneHero::phase3Delay, OnboardingDoneHero::phase4Delay };
        for (int phase = 2; phase <= 4; ++phase) {
            rig.heroScheduler.advance(waits[phase - 2]);
            save(&view, QStringLiteral("tour-6-done-phase-%1").arg(phase), AboutStyle::windowBackground());
        }
        view.presentFeedbackSheet();
        save(&view, QStringLiteral("tour-6-done-feedback-sheet"), AboutStyle::windowBackground());
    }
    {
        OnboardingRig rig;
        OnboardingTourView view(rig.services(), OnboardingTourView::Step::done, [](bool) {});
        Environment::setTimeSource(&view, &time);
        Environment::setReduceMotionOverride(&view, true);
        view.show();
        save(&view, QStringLiteral("tour-6-done-reduce-motion"), AboutStyle::windowBackground());
    }
}

void renderFirstRun(GalleryTime& time)
{
    const std::pair<SessionAccess, const char*> states[] = {
        { SessionAccess::none, "first-run-not-granted" },
        { SessionAccess::granted, "first-run-granted" },
        { SessionAccess::needsRestart, "first-run-needs-restart" },
    };
    for (const auto& [access, name] : states) {
        OnboardingRig rig(access);
        QWidget host;
        host.resize(OnboardingView::screenWidth, OnboardingView::screenHeight);
        Environment::setTimeSource(&host, &time);
        Environment::setReduceMotionOverride(&host, true);
        auto* view = new OnboardingView(
            *rig.permissions, [] {}, &host);
        host.show();
        // The content fades in 0.1 s after the screen shows.
        QTest::qWait(150);
        save(&host, QString::fromLatin1(name), QColor(20, 20, 24));
        delete view;
    }
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(g_folder);
    AnimationSettings::setInstant(true);
    GalleryTime time;
    renderTour(time);
    renderFirstRun(time);
    return g_failures == 0 ? 0 : 1;
}
