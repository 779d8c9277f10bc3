#pragma once

#include "design/CharacterHoverIconView.h"
#include "design/GenericHoverIcon.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"

#include <QPointer>

class QBoxLayout;
class QLabel;
class SymbolView;
class WrappingText;

// One choice of the Sensitivity or Personality grid: the option's own hover icon, its name and
// subtitle on a rounded card that turns lime when selected. Presets stack the texts under the icon
// (with a check mark when selected); personalities put them beside it.
class OptionCard final : public InteractiveButton {
    Q_OBJECT
public:
    enum class Layout { preset, personality };

    OptionCard(Layout layout, PlayfulHoverMotion motion, const QString& name, const QString& subtitle,
        QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    PlayfulHoverIcon* icon() const { return m_icon; }
    SymbolView* checkmark() const { return m_checkmark; }
    QLabel* nameLabel() const { return m_name; }

private:
    void rebuildIcon();

    Layout m_layout;
    PlayfulHoverMotion m_motion;
    bool m_selected { false };
    bool m_hovering { false };
    QBoxLayout* m_iconSlot { nullptr };
    QPointer<PlayfulHoverIcon> m_icon;
    SymbolView* m_checkmark { nullptr };
    QLabel* m_name { nullptr };
    WrappingText* m_subtitle { nullptr };
};
