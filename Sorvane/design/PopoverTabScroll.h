#pragma once

#include <QPointer>
#include <QWidget>

class PopoverScrollArea;

// A popover tab's content in a vertical scroll view that is never taller than the space a tab has
// under the tab bar. Short content gets a scroll view of its own height.
class PopoverTabScroll final : public QWidget {
    Q_OBJECT
public:
    // 544 points of popover less 66 of tab bar.
    static constexpr int maxHeight = 478;

    // Takes ownership of content.
    explicit PopoverTabScroll(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    PopoverScrollArea* scrollArea() const { return m_scrollArea; }

    // The scroll view's height for content of this natural height.
    static int scrollHeight(int contentHeight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QPointer<QWidget> m_content;
    PopoverScrollArea* m_scrollArea { nullptr };
};
