#pragma once

#include "services/DelayScheduler.h"

#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>

class ModalWindowSystem;
class QVariantAnimation;

// A borderless window over one whole screen that shows a high-priority prompt and the break that
// follows it: the screen behind it blurred and dimmed, and the hosted view centred with rounded
// corners. It fades the content in, then checks that the window really shows (mapped, exposed, on the
// current desktop, on top or focused, content opaque); when it does not, it moves once to the screen
// under the pointer and checks again 1.25 s later, and then reports failure once. Until it has been
// accepted, clicks pass through to the windows below.
class RecoveryModalWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr double dimmingOpacity = 0.28;
    static constexpr double hostedCornerRadius = 20;
    static constexpr double fadeDuration = 0.38;
    static constexpr double watchdogDelay = 1.25;
    // Content at or below this opacity does not count as showing.
    static constexpr double visibleOpacity = 0.9;

    // The scheduler runs the watchdog and the fade completions.
    RecoveryModalWindow(QScreen* screen, ModalWindowSystem& system, DelayScheduler& scheduler);
    ~RecoveryModalWindow() override;

    // Run once each, from a later turn of the event loop.
    std::function<void()> onPresentationFailed;
    std::function<void()> onPresentationSucceeded;
    // The window manager asked to close the window (Alt+F4, a close button): the window stays for its
    // owner to settle and fade out. Without a handler the window just hides.
    std::function<void()> onCloseRequested;

    // Hosts the view (the window becomes its parent) centred at the size, transparent until the next
    // fade-in. An earlier view is released, not deleted: its owner may move it to another window.
    void installHostedView(QWidget* view, QSizeF size);
    QWidget* hostedView() const { return m_hostedView; }
    // The hosted view's frame for a size, centred in the window; before the first layout pass the
    // target screen's size stands in for the window's.
    QRectF hostedContentFrame(QSizeF size) const;
    // Sets the hosted view's size and re-centres it.
    void resizeHostedView(QSizeF size);

    void bringToFront();
    void moveToScreenUnderMouse();
    void armWatchdog();
    void evaluatePresentation();
    void acceptPresentation();
    void reportPresentationFailure();
    // Fades the content to 1 or 0 over 0.38 s (at once under Reduce Motion), then runs completion:
    // at once under Reduce Motion, else on a later turn.
    void fade(double target, std::function<void()> completion = {});
    // Stops every pending check, hides the window and releases the hosted view (it is not deleted).
    // The window is not reused.
    void teardown();

    // Opaque content in a visible window that is either accepted or shows on screen.
    bool isEffectivelyVisible() const;

    bool presentationAccepted() const { return m_presentationAccepted; }
    bool didReportPresentationFailure() const { return m_didReportPresentationFailure; }
    bool didAttemptSpatialRecovery() const { return m_didAttemptSpatialRecovery; }
    // A new presentation in the same window checks again from the start.
    void resetPresentationState();
    bool hasPendingWatchdog() const { return m_watchdog.has_value(); }

    QScreen* targetScreen() const { return m_targetScreen; }
    double containerOpacity() const { return m_containerOpacity; }
    double hostedOpacity() const { return m_hostedOpacity; }
    // Clicks reach the windows below.
    bool ignoresMouseEvents() const { return m_ignoresMouseEvents; }
    void setIgnoresMouseEvents(bool ignores);

    // Paints what lies behind the content (the blurred and dimmed screen) into rect, given in the
    // window's coordinates.
    void paintBackdrop(QPainter& painter, const QRectF& rect) const;

signals:
    // Escape pressed while the window has the keyboard.
    void escapePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cancelWatchdog();
    void releaseHostedView();
    void setOpacities(double opacity);
    void showOpacity(double opacity);
    void dropSnapshot();
    void placeHostedView(QSizeF size);
    void applyScreenGeometry();
    void grabBackdrop();

    ModalWindowSystem& m_system;
    DelayScheduler& m_scheduler;
    QWidget* m_contentContainer { nullptr };
    // Holds the hosted view and its corners at the hosted view's frame.
    QWidget* m_hostedFrame { nullptr };
    QWidget* m_fadeCover { nullptr };
    double m_shownOpacity { 1 };
    QVariantAnimation* m_fadeAnimation { nullptr };
    QWidget* m_cornerMask { nullptr };
    QPointer<QWidget> m_hostedView;
    QPixmap m_backdrop;
    QPointer<QScreen> m_backdropScreen;
    std::optional<DelayScheduler::Token> m_watchdog;
    std::optional<DelayScheduler::Token> m_fadeCompletion;
    bool m_didReportPresentationFailure { false };
    bool m_didAttemptSpatialRecovery { false };
    QPointer<QScreen> m_targetScreen;
    bool m_presentationAccepted { false };
    bool m_ignoresMouseEvents { false };
    bool m_prepared { false };
    double m_containerOpacity { 1 };
    double m_hostedOpacity { 1 };
};
