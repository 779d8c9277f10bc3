#pragma once

#include <QPointer>
#include <QWidget>

class PopoverScrollArea;

// Shows its content as it is when the content's natural height fits the height this container is
// given, and otherwise inside a scroll view no taller than maxHeight. The one content widget moves
// between the two arrangements; it is never built twice.
class PopoverAdaptiveScroll final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of content.
    PopoverAdaptiveScroll(int maxHeight, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    int maxHeight() const { return m_maxHeight; }
    bool isScrolling() const { return m_scrolling; }
    PopoverScrollArea* scrollArea() const { return m_scrollArea; }

    // Whether content of this natural height is shown without a scroll view when offered this height.
    static bool fits(int contentHeight, int offeredHeight) { return contentHeight <= offeredHeight; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();

    int m_maxHeight { 0 };
    QPointer<QWidget> m_content;
    PopoverScrollArea* m_scrollArea { nullptr };
    bool m_scrolling { false };
};
