#pragma once

#include "design/Animation.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class AnimationDriver;
class GlassCard;
class HeroMarkGraphic;
class InteractiveButton;
class PermissionsManager;
class QGraphicsOpacityEffect;
class ReplacingSymbol;
class WrappingText;

// The popover's first-run screen, 380 x 440: a greeting, what is watched and what never is, the
// joint state of monitoring access with the one action that fits it, and "Get started", which marks
// onboarding as completed whether or not access was granted. A soft glow breathes behind it while
// ambient motion is on and Reduce Motion is off. It re-reads the permissions each time it shows and
// stops the permission poll when it goes.
class OnboardingView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int screenWidth = 380;
    static constexpr int screenHeight = 440;

    enum class State { notGranted, granted, needsRestart };

    OnboardingView(PermissionsManager& permissions, std::function<void()> onComplete, QWidget* parent = nullptr);
    ~OnboardingView() override;

    State state() const;
    void getStarted();

    double orbScale() const { return m_orbScale; }
    bool heroPulse() const { return m_heroPulse; }
    bool isGlowBreathing() const;
    double contentOpacityTarget() const { return m_contentOpacity.target(); }

    InteractiveButton* grantButton() const { return m_grantButton; }
    InteractiveButton* settingsButton() const { return m_settingsButton; }
    InteractiveButton* restartButton() const { return m_restartButton; }
    InteractiveButton* getStartedButton() const { return m_getStartedButton; }
    QString statusText() const;
    QString symbolName() const;
    const ReplacingSymbol* symbol() const { return m_symbol; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void updateOrbScale();
    double glowScale(double now) const;
    void setContentOpacity(double opacity, Animation animation);
    void syncContentOpacity(double now);

    PermissionsManager& m_permissions;
    std::function<void()> m_onComplete;
    bool m_completed { false };
    double m_orbScale { 0.8 };
    bool m_heroPulse { false };
    double m_breathStart { 0 };
    AnimatedValue m_contentOpacity { 0 };
    AnimatedValue m_getStartedLit { 0 };
    AnimationDriver* m_driver { nullptr };

    QWidget* m_content { nullptr };
    QGraphicsOpacityEffect* m_contentEffect { nullptr };
    HeroMarkGraphic* m_mark { nullptr };
    QWidget* m_markFrame { nullptr };
    GlassCard* m_card { nullptr };
    ReplacingSymbol* m_symbol { nullptr };
    WrappingText* m_status { nullptr };
    QWidget* m_restartRow { nullptr };
    QWidget* m_requestRow { nullptr };
    InteractiveButton* m_grantButton { nullptr };
    InteractiveButton* m_settingsButton { nullptr };
    InteractiveButton* m_restartButton { nullptr };
    InteractiveButton* m_getStartedButton { nullptr };
};
