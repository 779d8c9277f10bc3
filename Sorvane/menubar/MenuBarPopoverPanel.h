#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

// The popover's window: a frameless tool window, 360 px wide, that stays on top on every desktop,
// out of the taskbar and pager, placed by hand under the tray icon. It refuses to show while the
// popover is suppressed, reports focus loss and clicks outside itself, and can be dragged by its
// background where the content allows it.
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
    void installOutsideClickMonitor();
    void removeOutsideClickMonitor();
    bool hasOutsideClickMonitor() const { return m_outsideClickMonitor; }
    // A press at a global position: outside the panel's frame while it shows, it counts as a click
    // outside. The platform layer may feed raw presses of other applications in here.
    void handleOutsidePress(const QPoint& globalPosition);

    // Moves and resizes the panel to frame. A hidden panel only takes the size; a frame within half a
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
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyFrame(const QRect& frame);

    QPointer<QWidget> m_content;
    std::function<bool()> m_isSuppressed;
    bool m_movableByBackground { true };
    bool m_outsideClickMonitor { false };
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
