#pragma once

#include "app/ActiveRecoverySession.h"
#include "engines/MessagingEngine.h"
#include "recovery/RecoverySessionLayout.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class AmbientPulseLoop;
class AppState;
class CountdownView;
class InteractiveButton;
class QLabel;
class QVBoxLayout;
class StretchRoutineCard;
class SymbolView;

// The screen of a running break, as the popover and the nudge windows show it: the break type's
// dark backdrop with a softly pulsing glow orb, a header with the type and an "End" button, the
// countdown with its tagline, and the type's exercise card. It reads the break from AppState on
// every change and draws nothing while no break runs. Ambient motion (the orb and the countdown
// glow) runs only where an ancestor enables it.
//
// Embedding: the popover passes RecoverySessionLayout::popover() (360 x 544, 14 pt corners); a nudge
// window passes RecoverySessionLayout::interrupt(its recovery size) (18 pt corners). The view takes
// exactly that size; outside its rounded shape it paints nothing.
class RecoverySessionView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double orbSide = 320;
    static constexpr double orbLift = 40;
    static constexpr double orbRestingScale = 0.92;
    static constexpr double orbPeakScale = 1.12;
    static constexpr double orbHalfCycle = 3.2;
    // The smallest change of the orb's scale that is drawn while it pulses.
    static constexpr double orbScaleStep = 0.008;

    RecoverySessionView(AppState& appState, RecoverySessionLayout layout, QWidget* parent = nullptr);
    ~RecoverySessionView() override;

    RecoverySessionLayout sessionLayout() const { return m_layout; }
    void setSessionLayout(RecoverySessionLayout layout);

    // No break runs: nothing is drawn and no control is shown.
    bool isEmpty() const { return !m_shown.has_value(); }
    bool isOrbPulsing() const;
    double orbScale() const;
    // What one ambient frame repaints: the orb at its largest (the countdown glow lies inside it).
    QRect ambientFrameRect() const;

    QLabel* titleLabel() const { return m_title; }
    InteractiveButton* endButton() const { return m_endButton; }
    CountdownView* countdown() const { return m_countdown; }
    // The type's card (walk, run, stretch) or view (hydration, eyes, breathe); null while empty.
    QWidget* exerciseContent() const { return m_exerciseContent; }
    StretchRoutineCard* stretchCard() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void rebuildExercise(const ActiveRecoverySession& session);
    void endRecovery();
    void showAnotherRoutine();
    // The backdrop with the orb at the scale, at the device pixel ratio.
    const QImage& scene(RecoveryType type, double devicePixelRatio, double scale);

    AppState& m_appState;
    RecoverySessionLayout m_layout;
    MessagingEngine m_messagingEngine;
    std::optional<ActiveRecoverySession> m_shown;

    QWidget* m_content { nullptr };
    QVBoxLayout* m_column { nullptr };
    SymbolView* m_symbol { nullptr };
    QLabel* m_title { nullptr };
    InteractiveButton* m_endButton { nullptr };
    CountdownView* m_countdown { nullptr };
    QPointer<QWidget> m_exercise; // the content with its padding
    QPointer<QWidget> m_exerciseContent;
    std::optional<RecoveryType> m_exerciseType;
    AmbientPulseLoop* m_orbPulse { nullptr };

    QImage m_backdrop;
    QImage m_scene;
    std::optional<RecoveryType> m_sceneType;
    double m_sceneScale { 0 };
};
