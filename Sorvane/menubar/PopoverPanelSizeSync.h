#pragma once

#include <QObject>
#include <QSize>

// Where the popover content's size wishes go: the popover's host.
class PopoverSizeSink {
public:
    virtual ~PopoverSizeSink() = default;
    // A usable size, told at once so that a showing in the same turn opens at it.
    virtual void noteContentSize(QSize size) = 0;
    // The latest wish of a burst, delivered later.
    virtual void applyContentSize(QSize size, bool animate, bool allowsWindowBackgroundDrag) = 0;
};

// Carries the root view's size wishes to the host. The root view reports on every change; the
// reports made before a pending delivery runs collapse into that one delivery with the latest
// values, two passes through the main queue later.
class PopoverPanelSizeSync final : public QObject {
    Q_OBJECT
public:
    explicit PopoverPanelSizeSync(PopoverSizeSink* sink, QObject* parent = nullptr);

    void setSink(PopoverSizeSink* sink) { m_sink = sink; }
    void report(QSize contentSize, bool animate, bool allowsDrag);
    void deliverLatest();

    bool isScheduled() const { return m_syncIsScheduled; }
    QSize latestContentSize() const { return m_latestContentSize; }

private:
    PopoverSizeSink* m_sink { nullptr };
    bool m_syncIsScheduled { false };
    QSize m_latestContentSize { 0, 0 };
    bool m_latestAnimateResize { false };
    bool m_latestAllowsDrag { true };
};
