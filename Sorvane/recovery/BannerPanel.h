#pragma once

#include "recovery/InterruptWindows.h"

#include <QPointer>
#include <QWidget>

class FloatingWindowHinting;
class QVBoxLayout;

// The small panel that hangs under the status item and hosts a light or recommended prompt, then the
// break that follows. It stays above normal windows on every workspace and never takes the focus, so
// clicking it leaves the frontmost application as it was. Rounded; without a compositor it is drawn
// opaque and its corners are cut with a mask.
class BannerPanel final : public QWidget, public InterruptBannerWindow {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 14;
    static constexpr QSize defaultSize { 360, 216 };

    // Without hints the panel relies on Qt's window flags alone.
    explicit BannerPanel(FloatingWindowHinting* hints = nullptr);
    ~BannerPanel() override;

    void setOnClose(std::function<void()> onClose) override { m_onClose = std::move(onClose); }
    void setHostedView(QWidget* view) override;
    void showUnder(std::optional<QRect> anchor, QSizeF size) override;
    void resize(std::optional<QRect> anchor, QSizeF size) override;
    bool isVisible() const override { return QWidget::isVisible(); }
    void close() override;
    void closeWithoutNotifying() override;

    QWidget* hostedView() const { return m_hostedView; }
    // The frame for a content size under the anchor, on the anchor's screen.
    static QRect frameFor(std::optional<QRect> anchor, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void applyShape();

    FloatingWindowHinting* m_hints { nullptr };
    QVBoxLayout* m_layout { nullptr };
    QPointer<QWidget> m_hostedView;
    std::function<void()> m_onClose;
    bool m_translucent { false };
    bool m_closing { false };
};
