#pragma once

#include "model/CriticalAlertSound.h"

#include <QList>
#include <QWidget>

class AlertSoundPreviewing;
class AppState;
class GlassToggle;
class QLabel;
class SoundRow;
class VolumeSlider;

// The content of the "Interruptions" card: the notification backup and alert sound switches, and
// while the sound is on, its volume and the five sounds to choose from and preview.
class InterruptionsSection final : public QWidget {
    Q_OBJECT
public:
    // The player may be null (previews stay silent); it must outlive the section otherwise.
    InterruptionsSection(AppState& appState, AlertSoundPreviewing* sounds, QWidget* parent = nullptr);

    // The volume as a whole percentage, halves rounded away from zero: "35%".
    static QString volumeText(double volume);

    GlassToggle* notificationSwitch() const { return m_notificationSwitch; }
    GlassToggle* soundSwitch() const { return m_soundSwitch; }
    QWidget* volumeBlock() const { return m_volumeBlock; }
    QWidget* soundList() const { return m_soundList; }
    QLabel* volumeLabel() const { return m_volumeLabel; }
    VolumeSlider* slider() const { return m_slider; }
    SoundRow* soundRow(CriticalAlertSound sound) const;

private:
    void refreshSound();
    void refreshVolume();

    AppState& m_appState;
    AlertSoundPreviewing* m_sounds { nullptr };
    GlassToggle* m_notificationSwitch { nullptr };
    GlassToggle* m_soundSwitch { nullptr };
    QWidget* m_volumeBlock { nullptr };
    QLabel* m_volumeLabel { nullptr };
    VolumeSlider* m_slider { nullptr };
    QWidget* m_soundList { nullptr };
    QList<SoundRow*> m_rows;
};
