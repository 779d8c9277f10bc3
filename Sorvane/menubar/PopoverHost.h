#pragma once

#include "menubar/PopoverContentFactory.h"
#include "menubar/PopoverPanelSizeSync.h"
#include "menubar/PopoverSuppression.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppState;
class Clock;
class DelayScheduler;
class FloatingWindowHinting;
class GlobalPressSource;
class MenuBarPopoverPanel;
class MenuBarRootView;
class QScreen;

// The popover as the menu-bar controller runs it: builds the panel and its root view on first need,
// prewarms it hidden at launch, shows it under the tray icon, toggles it on a click, closes it, keeps
// it back while suppressed, shows it for the after-break question as soon as suppression allows, and
// applies the size the content asks for. Popover suppression drives it through SuppressiblePopover.
class PopoverHost final : public QObject, public PopoverSizeSink, public SuppressiblePopover {
    Q_OBJECT
public:
    static constexpr QPoint parkingOrigin { -10000, -10000 };
    static constexpr double reflectionRetryInterval = 0.15;
    static constexpr int lastReflectionAttempt = 23;
    static constexpr std::chrono::milliseconds trayClickSpan { 400 };

    // Without a scheduler the host runs its retries on timers of its own.
    PopoverHost(AppState& appState, const Clock& clock, DelayScheduler* scheduler, PopoverContentFactory factory,
        QObject* parent = nullptr);
    ~PopoverHost() override;

    // Whether the popover is held back now (a prompt window or the menu is up, or their grace).
    void setSuppressionTest(std::function<bool()> isSuppressed);
    // What the popover hosts from other parts; only before the panel is built.
    void setContentFactory(PopoverContentFactory factory);
    // Tells the desktop to keep the panel above, on every workspace and out of the taskbar and pager;
    // not owned. Without it the panel carries only Qt's own window flags.
    void setWindowHints(FloatingWindowHinting* hints);
    // Presses in every application, so that a click into another one closes the popover; not owned,
    // and it must outlive the host. Without one only focus loss and presses on our windows close it.
    void setGlobalPressSource(GlobalPressSource* source);
    // The tray icon's area in screen pixels; none while there is no tray icon.
    void setAnchorProvider(std::function<std::optional<QRect>()> anchor);

    bool isSuppressed() const;
    MenuBarPopoverPanel* panel() const;
    MenuBarRootView* rootView() const;
    bool isShown() const;

    void makePanelIfNeeded();
    // Builds the panel and mounts every tab once, invisibly and off-screen; done runs once it is over.
    void prewarm(std::function<void()> done = {});
    void show();
    void close();
    // Hides the panel (transparent, parked, ordered out) without removing its monitors.
    void hideForSuppression() override;
    // Full opacity again; a hidden panel stays hidden.
    void restoreOpacity() override;
    void closePopover() override { close(); }
    bool isPopoverWindow(const QWindow* window) const override;
    // A left click on the tray icon: toggles, ignored while suppressed.
    void handleStatusItemClick();
    void showIfHidden();
    // Shows the popover for the after-break question as soon as suppression allows, retrying every
    // 0.15 s for at most 3.6 s.
    void showWhenReady();
    // Focus went elsewhere or a click landed outside: closes unless the after-break question shows.
    void panelDidResignKey();

    void noteContentSize(QSize size) override;
    void applyContentSize(QSize size, bool animate, bool allowsWindowBackgroundDrag) override;
    int maxPopoverHeight() const;

    QSize lastContentSize() const { return m_lastContentSize; }
    bool hasAppliedInitialSize() const { return m_hasAppliedInitialSize; }
    bool allowsWindowBackgroundDrag() const { return m_allowsWindowBackgroundDrag; }

signals:
    // The popover opened (true) or closed (false); what the tray icon's highlight would follow.
    void shownChanged(bool shown);
    void prewarmed();
    // The panel and its root view exist now.
    void panelBuilt();

private:
    void showWhenReady(int attempt);
    std::optional<QRect> anchor() const;
    QScreen* anchorScreen() const;
    QRect frameFor(QSize size) const;
    void applyWindowHints();
    // Follows the compositing manager: translucent with a shadow while one runs, masked otherwise.
    void followCompositor();

    AppState& m_appState;
    const Clock& m_clock;
    std::unique_ptr<DelayScheduler> m_ownScheduler;
    DelayScheduler& m_scheduler;
    PopoverContentFactory m_factory;
    std::function<bool()> m_isSuppressed;
    std::function<std::optional<QRect>()> m_anchor;
    FloatingWindowHinting* m_windowHints { nullptr };
    GlobalPressSource* m_globalPresses { nullptr };
    bool m_followsCompositor { false };
    QPointer<MenuBarPopoverPanel> m_panel;
    QPointer<MenuBarRootView> m_rootView;
    QSize m_lastContentSize { 0, 0 };
    // What the panel was last given, which a growth animates from.
    QSize m_lastAppliedSize { 0, 0 };
    bool m_hasAppliedInitialSize { false };
    bool m_allowsWindowBackgroundDrag { true };
    bool m_isPrewarming { false };
    // When focus loss with the pointer on the tray icon last closed the popover. The press of a click
    // on the icon takes the focus before its release toggles, so that release must not reopen it.
    std::optional<std::chrono::steady_clock::time_point> m_closedByFocusLossAt;
};
