#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

// Takes a fixed square (or rectangle) in a layout and keeps a drawing centred on it at the drawing's
// own size, which may be larger (halos, glows, pulses), so that what reaches past the layout size
// takes no layout space. The drawing lives in host, whose bounds are the only clip.
class OverflowSlot final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of drawing (reparented into host).
    OverflowSlot(QSize layoutSize, QWidget* drawing, QWidget* host, QWidget* parent = nullptr);

    QWidget* drawing() const { return m_drawing; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_drawing;
    QPointer<QWidget> m_host;
};
