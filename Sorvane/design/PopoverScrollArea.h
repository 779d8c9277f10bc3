#pragma once

#include <QPointer>
#include <QScrollArea>

// The vertical scroll view of the popover's tab containers: no indicators, no frame, transparent,
// clipped to its bounds. Its content keeps the viewport's full width and its own natural height,
// top-aligned, so that a short content neither stretches nor moves.
class PopoverScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit PopoverScrollArea(QWidget* parent = nullptr);

    // Takes the content into the scroll view (reparenting it) and sizes it.
    void adopt(QWidget* content);
    // Gives the content back, unparented, so that another container can take it.
    QWidget* release();

    // The content's height at a width: its height for width where it has one, else its size hint,
    // bounded by its minimum and maximum heights.
    static int naturalHeight(const QWidget* content, int width);

    void fitContent();

signals:
    // The content asked for a new layout (its size hint may have changed).
    void contentHintChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
    bool m_contentFilledBackground { false };
};
