#pragma once

#include <QPointer>
#include <QWidget>

#include "design/HeroMarkGraphic.h"

// The brand mark at the top of the About page and the tour: the flat mark at frame size 120,
// pulsing while the caller says so. The caller gives the widget its layout frame (96 x 96 on the
// About page); the mark is centred on it and its glow and pulse reach past it without taking layout
// space.
class AboutHeroMark final : public QWidget {
    Q_OBJECT
public:
    static constexpr double markFrameSize = 120;

    explicit AboutHeroMark(bool isPulsing, QWidget* parent = nullptr);

    bool isPulsing() const;
    void setPulsing(bool pulsing);
    HeroMarkGraphic* graphic() const { return m_graphic; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<HeroMarkGraphic> m_graphic;
};
