// Pictures of every step of the welcome tour, the phases of its last page and the three states of the
// first-run screen, each from its shown window, at 1x and 2x, in the folder given on the command line.

#include "OnboardingFixture.h"
#include "design/Animation.h"
#include "design/Environment.h"
#include "onboarding/OnboardingDoneHero.h"
#include "onboarding/OnboardingTourView.h"
#include "onboarding/OnboardingView.h"
#include "support/GalleryCapture.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

class GalleryTime final : public AnimationTimeSource {
public:
    double steadySeconds() const override { return m_seconds; }
    Date date() const override { return Date::fromReference(m_seconds); }

private:
    double m_seconds { 1000 };
};

void save(QWidget* window, const QString& name)
{
    GalleryCapture::saveWindow(window, name);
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
        save(&view, QString::fromLatin1(name));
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
        save(&view, QString::fromLatin1(name));
    }

    // The last page: each phase of the finishing animation, then its Reduce Motion state.
    {
        OnboardingRig rig;
        OnboardingTourView view(rig.services(), OnboardingTourView::Step::done, [](bool) {});
        Environment::setTimeSource(&view, &time);
        Environment::setReduceMotionOverride(&view, false);
        view.show();
        save(&view, QStringLiteral("tour-6-done-phase-1"));
        const double waits[]
            = { OnboardingDoneHero::phase2Delay, OnboardingDoneHero::phase3Delay, OnboardingDoneHero::phase4Delay };
        for (int phase = 2; phase <= 4; ++phase) {
            rig.heroScheduler.advance(waits[phase - 2]);
            save(&view, QStringLiteral("tour-6-done-phase-%1").arg(phase));
        }
        view.presentFeedbackSheet();
        save(&view, QStringLiteral("tour-6-done-feedback-sheet"));
    }
    {
        OnboardingRig rig;
        OnboardingTourView view(rig.services(), OnboardingTourView::Step::done, [](bool) {});
        Environment::setTimeSource(&view, &time);
        Environment::setReduceMotionOverride(&view, true);
        view.show();
        save(&view, QStringLiteral("tour-6-done-reduce-motion"));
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
        OnboardingView view(*rig.permissions, [] {});
        // The screen's rounded corners over the popover's dark ground.
        GalleryCapture::Backdrop host(&view, QSize(OnboardingView::screenWidth, OnboardingView::screenHeight),
            [](QPainter& painter, const QSize& size) { painter.fillRect(QRect(QPoint(), size), QColor(20, 20, 24)); });
        Environment::setTimeSource(&host, &time);
        Environment::setReduceMotionOverride(&host, true);
        host.show();
        // The content fades in 0.1 s after the screen shows.
        QTest::qWait(150);
        save(&host, QString::fromLatin1(name));
    }
}

}

int main(int argc, char** argv)
{
    GalleryCapture::runAtBothScales(argc, argv);
    QApplication app(argc, argv);
    AnimationSettings::setInstant(true);
    GalleryTime time;
    renderTour(time);
    renderFirstRun(time);
    return GalleryCapture::exitCode();
}
