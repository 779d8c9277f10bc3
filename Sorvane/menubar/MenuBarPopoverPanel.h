#pragma once

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class GlobalPressSource;
class QVariantAnimation;

// The popover's window: a frameless tool window, 360 px wide, that stays on top on every desktop,
// out of the taskbar and pager, placed by hand under the tray icon. It refuses to show while the
// popover is suppressed, reports focus loss and clicks outside itself, and can be dragged by its
// background where the content allows it.
//
// While a compositing manager blends windows the panel is translucent: the content's rounded corners
// are antialiased and a soft shadow is drawn in a margin around the content, so the window is larger
// than the content by shadowMargins(). Without one the window is the content, shaped by a mask.
// Frames given to and reported by the panel are the content's.
class MenuBarPopoverPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr double resizeDuration = 0.22;

    explicit MenuBarPopoverPanel(QWidget* content, QWidget* parent = nullptr);
    ~MenuBarPopoverPanel() override;

    QWidget* content() const { return m_content; }

    // Asked before every showing; while it answers true the panel stays hidden.
    void setSuppressionTest(std::function<bool()> isSuppressed) { m_isSuppressed = std::move(isSuppressed); }
    bool showRefused() const;

    void setMovableByBackground(bool movable) { m_movableByBackground = movable; }
    bool isMovableByBackground() const { return m_movableByBackground; }

    // Watches for clicks outside the panel until removed; the showing installs it, the closing removes it.
    // Presses on our own windows come through the application; presses in other applications through
    // the global press source, when there is one.
    void installOutsideClickMonitor();
    void removeOutsideClickMonitor();
    bool hasOutsideClickMonitor() const { return m_outsideClickMonitor; }
    // Not owned; it must outlive the panel. Without one, clicks in other applications are not seen.
    void setGlobalPressSource(GlobalPressSource* source);
    // The tray icon's area: a press there is the icon's own click (which toggles the popover), never a
    // click outside.
    void setStatusItemArea(std::function<std::optional<QRect>()> area) { m_statusItemArea = std::move(area); }
    // A press at a global position: outside the panel's content and the tray icon while the panel shows,
    // it counts as a click outside.
    void handleOutsidePress(const QPoint& globalPosition);
    // A press that the global source saw anywhere in the session. One on a window of ours also reaches
    // that window, which answers it; the rest are presses in other applications.
    void handleGlobalPress(const QPoint& globalPosition);

    // Whether a compositing manager runs; until told, the panel is masked on X11 and merely
    // translucent elsewhere.
    void setCompositing(bool compositing);
    // How the window lets presses on its shadow through to what lies below; given the content's area in
    // window coordinates, or an empty one for the whole window.
    void setInputAreaSetter(std::function<void(const QRect&)> setter) { m_setInputArea = std::move(setter); }
    std::optional<bool> compositing() const { return m_compositing; }
    QMargins shadowMargins() const;
    // The content's frame in global coordinates, inside the shadow's margin.
    QRect contentFrame() const;
    void setContentFrame(const QRect& frame);
    void setContentSize(QSize size);

    // Moves and resizes the content to frame. A hidden panel only takes the size; a frame within half a
    // pixel of the current one is left alone; animated runs over 0.22 s unless Reduce Motion is on.
    void resizeTo(const QRect& frame, bool animated);
    bool isAnimatingResize() const;

    // Sends the content a synthetic move at the pointer so that hover states follow content that
    // moved under a still pointer.
    void refreshHover();

    void setVisible(bool visible) override;

signals:
    // Focus went elsewhere or the user clicked outside the panel.
    void resignedKey();
    void outsideClicked();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyFrame(const QRect& frame);
    void applyShape();
    const QImage& shadowImage();

    QPointer<QWidget> m_content;
    std::function<bool()> m_isSuppressed;
    bool m_movableByBackground { true };
    bool m_outsideClickMonitor { false };
    GlobalPressSource* m_globalPresses { nullptr };
    std::function<std::optional<QRect>()> m_statusItemArea;
    std::optional<bool> m_compositing;
    std::function<void(const QRect&)> m_setInputArea;
    // The shadow as last drawn, for the panel's size and pixel ratio.
    QImage m_shadow;
    QVariantAnimation* m_resizeAnimation { nullptr };
};

// A region (the tab bar) where a press never drags the panel.
class WindowDragSuppressor final : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragSuppressor(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
