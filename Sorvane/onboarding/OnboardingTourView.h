#pragma once

#include "about/HowItWorksStepView.h"
#include "about/SheetOverlay.h"
#include "onboarding/OnboardingDoneHero.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class AppState;
class DelayScheduler;
class FeedbackTransport;
class InteractiveButton;
class NotificationService;
class PermissionsManager;
class QLabel;
class QVariantAnimation;
class UrlOpening;
class UserDefaults;

// What the tour reads and drives. The references must outlive the view.
struct OnboardingTourServices {
    AppState& appState;
    PermissionsManager& permissions;
    NotificationService& notifications;
    UserDefaults& defaults;
    // Runs the done page's animation phases.
    DelayScheduler& scheduler;
    UrlOpening* urls { nullptr };
    FeedbackTransport* feedbackTransport { nullptr };
};

// The welcome tour: one fixed 640 x 720 dark page per step (welcome, a note from the author, how it
// works, what the tray icon means, permissions, done) with Back, the step dots and the primary button
// at the bottom. Pages slide in from the right and out to the left while fading (0.45 s; at once under
// Reduce Motion). The step is stored on every change and at quit, so an interrupted tour resumes where
// it was left. "Get started" on the last page reports whether monitoring is granted through onFinish.
class OnboardingTourView final : public QWidget {
    Q_OBJECT
public:
    enum class Step { welcome, why, howItWorks, levels, permissions, done };
    static constexpr int stepCount = 6;
    static constexpr const char* savedStepKey = "onboardingTourSavedStep";
    static constexpr int pageWidth = 640;
    static constexpr int pageHeight = 720;
    static constexpr int howStepInterval = 2600; // ms
    static constexpr double pageTransitionDuration = 0.45;
    static constexpr int contentHorizontalPadding = 36;
    static constexpr int contentVerticalPadding = 36;
    static constexpr int titleBarInset = 16;

    // Starts on `initialStep` (the controller passes the saved step, welcome when there is none).
    OnboardingTourView(OnboardingTourServices services, Step initialStep, std::function<void(bool)> onFinish,
        QWidget* parent = nullptr);
    ~OnboardingTourView() override;

    static QString primaryButtonTitle(Step step);

    Step step() const { return m_step; }
    QString primaryButtonTitle() const { return primaryButtonTitle(m_step); }
    // Moves by offset steps; nothing when that leaves the tour's range.
    void move(int offset);
    // The next step, or the end of the tour on the last page.
    void primaryAction();

    // What happens when the view is shown, the application becomes active and it quits.
    void handleAppear();
    void handleDidBecomeActive();
    void handleWillTerminate();

    int activeHowStep() const { return m_activeHowStep; }
    void advanceHowStepAnimated();
    bool isHowStepTimerRunning() const { return m_howStepTimer.isActive(); }
    bool heroPulse() const { return m_heroPulse; }

    void presentFeedbackSheet();
    SheetOverlay* feedbackSheet() const { return m_feedbackSheet; }

    // The page of the current step and, while a transition runs, the one leaving.
    QWidget* currentPage() const { return m_page; }
    bool isTransitioning() const;
    OnboardingDoneHero* doneHero() const { return m_doneHero; }
    HowItWorksStrip* howItWorksStrip() const { return m_strip; }
    InteractiveButton* backButton() const { return m_backButton; }
    InteractiveButton* primaryButton() const { return m_primaryButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setStep(Step step);
    void handleStepChange(Step step);
    void updateHowStepTimer(Step step);
    void stopHowStepTimer();
    void requestNotificationState();

    QWidget* buildPage(Step step);
    QWidget* welcomePage();
    QWidget* whyPage();
    QWidget* howItWorksPage();
    QWidget* levelsPage();
    QWidget* permissionsPage();
    QWidget* donePage();
    QWidget* navigationBar();
    void refreshNavigation();
    void layoutPages(double progress);
    QRect pageRect() const;
    void openUrl(const char* address);

    OnboardingTourServices m_services;
    std::function<void(bool)> m_onFinish;
    Step m_step { Step::welcome };
    bool m_heroPulse { false };
    int m_activeHowStep { 0 };
    QTimer m_howStepTimer;

    QWidget* m_pageArea { nullptr };
    QWidget* m_navigationBar { nullptr };
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_leavingPage;
    QVariantAnimation* m_transition { nullptr };
    QPointer<OnboardingDoneHero> m_doneHero;
    QPointer<HowItWorksStrip> m_strip;
    QPointer<QWidget> m_welcomeMark;

    InteractiveButton* m_backButton { nullptr };
    InteractiveButton* m_primaryButton { nullptr };
    QLabel* m_primaryTitle { nullptr };
    QWidget* m_primaryChevron { nullptr };
    QList<QWidget*> m_dots;
    QPointer<SheetOverlay> m_feedbackSheet;
};
