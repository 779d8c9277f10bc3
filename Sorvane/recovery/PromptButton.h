#pragma once

#include "design/Animation.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "recovery/PromptCanvas.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QString>

// One of a prompt's three buttons: the round close button, the accent-filled primary capsule and the
// quiet secondary capsule. Every hover-dependent value eases between its resting and its hovered
// value over 0.22 s, whatever the motion setting.
class PromptButton final : public InteractiveButton, public PromptSpill {
    Q_OBJECT
public:
    // A value at rest and while hovered.
    struct Pair {
        double rest { 0 };
        double hover { 0 };
        double at(double t) const { return rest + (hover - rest) * t; }
    };

    enum class Kind {
        close, // a symbol on a faint circle
        primary, // text on an accent gradient that casts an accent shadow
        secondary, // text on a faint capsule
    };

    struct Look {
        Kind kind { Kind::secondary };
        QString title; // the symbol name for the close button
        double fontSize { 12 };
        QFont::Weight weight { QFont::Medium };
        QColor textColor { Qt::white };
        Pair textOpacity;
        QMarginsF padding; // around the text
        double side { 0 }; // the close button's square frame
        // Capsule or circle fill: white for close and secondary, the accent for the primary's two
        // gradient stops.
        QColor accent;
        Pair fillOpacity;
        Pair fillEndOpacity; // primary only
        Pair borderOpacity; // close and secondary
        // Primary only.
        Pair shadowOpacity;
        Pair shadowRadius;
        Pair shadowOffsetY;
    };

    PromptButton(const Look& look, QWidget* parent = nullptr);

    // The prompt's buttons, in the card's size or the hero's larger one; each with its title and
    // accessible name.
    enum class Size { card, hero };
    static PromptButton* makeClose(Size size, QWidget* parent = nullptr);
    static PromptButton* makeAccept(Size size, const QColor& accent, QWidget* parent = nullptr);
    static PromptButton* makeLater(Size size, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    // 0 at rest, 1 hovered, between while the transition runs.
    double hoverProgress() const;
    bool isHovering() const { return m_hovering; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    void paintSpill(QPainter& painter, const QRectF& rect) const override;
    double spillMargin() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovering(bool hovering);

    Look m_look;
    QFont m_font;
    bool m_hovering { false };
    AnimatedValue m_hover { 0.0 };
    AnimationDriver* m_driver { nullptr };
};
