#pragma once

#include "model/CriticalAlertSound.h"
#include "settings/SelectionLook.h"

#include <QWidget>

class InteractiveButton;
class InteractiveHoverScope;
class OptionName;
class QAbstractButton;
class QLabel;
class SymbolView;

// One alert sound in the Interruptions list: the whole row selects the sound, the play mark at its end
// only plays it. The play mark brightens while the pointer is anywhere over the row. A change of
// selection eases the row between its plain and selected looks over 0.22 s; under Reduce Motion, or
// while hidden, it changes at once.
class SoundRow final : public QWidget {
    Q_OBJECT
public:
    explicit SoundRow(CriticalAlertSound sound, QWidget* parent = nullptr);

    CriticalAlertSound sound() const { return m_sound; }
    bool isSelected() const { return m_look.isSelected(); }
    void setSelected(bool selected);
    bool isHovering() const;

    bool isChangingLook() const { return m_look.isChanging(); }
    // The colour the name is drawn in now.
    QColor nameColor() const;

    InteractiveButton* selectButton() const { return m_select; }
    QAbstractButton* playButton() const { return m_play; }
    QLabel* nameLabel() const;
    SymbolView* playSymbol() const { return m_playSymbol; }

signals:
    void selectRequested(CriticalAlertSound sound);
    void playRequested(CriticalAlertSound sound);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePlayMark();
    // Over the select button's trailing end, vertically centred on it.
    void placePlayButton();

    CriticalAlertSound m_sound;
    SelectionLook m_look { this };
    InteractiveHoverScope* m_scope { nullptr };
    InteractiveButton* m_select { nullptr };
    OptionName* m_name { nullptr };
    QAbstractButton* m_play { nullptr };
    SymbolView* m_playSymbol { nullptr };
};
