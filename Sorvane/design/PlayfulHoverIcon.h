#pragma once

#include "design/PlayfulHoverMotion.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class GenericHoverIcon;
class CharacterHoverIconView;

// A button's small symbol that comes alive while the pointer rests on the button: it breathes or
// sways, or, for a personality or sensitivity control at normal intensity, plays that character's
// own animation. It never moves under Reduce Motion.
class PlayfulHoverIcon final : public QWidget {
    Q_OBJECT
public:
    PlayfulHoverIcon(QString systemName, bool isHovering, PlayfulHoverMotion motion, PlayfulHoverIntensity intensity,
        SymbolFont font, QColor foreground, std::optional<double> frameWidth = std::nullopt, QWidget* parent = nullptr);

    // Usually connected to InteractiveHoverScope::hoveringChanged.
    void setHovering(bool hovering);
    bool isHovering() const { return m_isHovering; }
    // The colour is read from source as the icon paints, so that it can ease with a look around it.
    void setColorSource(std::function<QColor()> source);
    // The colour the icon is drawn in now.
    QColor foreground() const;
    // Hovering, and Reduce Motion off.
    bool isActive() const;

    HoverIconChoice choice() const { return chooseHoverIcon(m_motion, m_intensity); }
    // The child shown: one of the two is set.
    GenericHoverIcon* genericIcon() const { return m_generic; }
    CharacterHoverIconView* characterIcon() const { return m_character; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateActive();

    QString m_systemName;
    bool m_isHovering { false };
    PlayfulHoverMotion m_motion;
    PlayfulHoverIntensity m_intensity { PlayfulHoverIntensity::normal };
    SymbolFont m_font;
    QColor m_foreground;
    std::optional<double> m_frameWidth;
    QPointer<GenericHoverIcon> m_generic;
    QPointer<CharacterHoverIconView> m_character;
};
