#pragma once

#include "design/CharacterHoverIconView.h"
#include "design/GenericHoverIcon.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"
#include "settings/SelectionLook.h"

class OptionName;
class QLabel;
class SymbolView;
class WrappingText;

// One choice of the Sensitivity or Personality grid: the option's own hover icon, its name and
// subtitle on a rounded card that turns lime when selected. Presets stack the texts under the icon
// (with a check mark when selected); personalities put them beside it. A change of selection eases
// the card's background, border, texts, icon colour and check mark between the plain and selected
// looks over 0.22 s; under Reduce Motion, or while hidden, it changes at once.
class OptionCard final : public InteractiveButton {
    Q_OBJECT
public:
    enum class Layout { preset, personality };

    OptionCard(Layout layout, PlayfulHoverMotion motion, const QString& name, const QString& subtitle,
        QWidget* parent = nullptr);

    bool isSelected() const { return m_look.isSelected(); }
    void setSelected(bool selected);
    bool isChangingLook() const { return m_look.isChanging(); }

    PlayfulHoverIcon* icon() const { return m_icon; }
    // In presets only; it shows as far as the card shows its selected look.
    SymbolView* checkmark() const { return m_checkmark; }
    QLabel* nameLabel() const;
    // The colour the name is drawn in now.
    QColor nameColor() const;
    WrappingText* subtitleLabel() const { return m_subtitle; }

private:
    class Checkmark;

    SelectionLook m_look { this };
    PlayfulHoverIcon* m_icon { nullptr };
    SymbolView* m_checkmark { nullptr };
    OptionName* m_name { nullptr };
    WrappingText* m_subtitle { nullptr };
};
