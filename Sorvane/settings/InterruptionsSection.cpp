/*
 * Builds the Interruptions card from AppState: two switches that write and save at once, a volume
 * row, and a list with one SoundRow per alert sound. The slider and rows only send requests to
 * AppState. The values on screen come back through AppState's change signals into refreshSound and
 * refreshVolume, which also run once at the end of construction. Previews go to the optional
 * player at the stored volume.
 */
#include "settings/InterruptionsSection.h"

#include "about/WrappingText.h"
#include "app/AppState.h"
#include "design/GlassToggle.h"
#include "design/Palette.h"
#include "model/L10n.h"
#include "services/AlertSoundPreviewing.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsSwitch.h"
#include "settings/SoundRow.h"
#include "settings/VolumeSlider.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

InterruptionsSection::InterruptionsSection(AppState& appState, AlertSoundPreviewing* sounds, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_sounds(sounds)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    AppState* state = &appState;
    // Unlike the slider and sound rows, each switch saves the settings right after setting its
    // value.
    m_notificationSwitch = SettingsSwitch::bound(
        appState, &AppState::systemNotificationBackupChanged, [state] { return state->systemNotificationBackup(); },
        [state](bool on) {
            state->setSystemNotificationBackup(on);
            state->saveSettings();
        },
        this);
    column->addWidget(SettingsSwitch::row(L10n::literal("Also send system notification"), m_notificationSwitch));
    // The backup goes through the desktop's notification service, whatever the desktop calls it.
    auto* caption = SettingsStyle::wrapping(L10n::literal("Optional backup in your desktop's notifications. The app "
                                                          "window is always the primary interruption."),
        11, Palette::textTertiary(), this);
    column->addWidget(SettingsStyle::padded(caption, 0, 4, 0, 8));

    m_soundSwitch = SettingsSwitch::bound(
        appState, &AppState::criticalAlertSoundEnabledChanged, [state] { return state->criticalAlertSoundEnabled(); },
        [state](bool on) {
            state->setCriticalAlertSoundEnabled(on);
            state->saveSettings();
        },
        this);
    column->addWidget(SettingsSwitch::row(L10n::literal("Alert sound"), m_soundSwitch));

    m_volumeBlock = new QWidget(this);
    auto* volume = new QVBoxLayout(m_volumeBlock);
    volume->setContentsMargins(0, 4, 0, 0);
    volume->setSpacing(8);
    auto* volumeRow = new QHBoxLayout;
    volumeRow->setSpacing(8);
    volumeRow->addWidget(SettingsStyle::label(L10n::literal("Volume"), 13, QFont::Normal, Palette::textPrimary()));
    volumeRow->addStretch(1);
    // A fixed-width font keeps the digits from shifting as the percentage changes.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    mono.setWeight(QFont::Medium);
    m_volumeLabel = new QLabel;
    m_volumeLabel->setTextFormat(Qt::PlainText);
    m_volumeLabel->setFont(mono);
    m_volumeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A 34 px minimum keeps the row from changing width between values such as "5%" and "100%".
    m_volumeLabel->setMinimumWidth(34);
    QPalette labelPalette = m_volumeLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Palette::textTertiary());
    m_volumeLabel->setPalette(labelPalette);
    volumeRow->addWidget(m_volumeLabel);
    volume->addLayout(volumeRow);
    m_slider = new VolumeSlider(m_volumeBlock);
    // The slider only reports to AppState; refreshVolume updates the label and slider once
    // AppState publishes the change.
    connect(
        m_slider, &VolumeSlider::volumeMoved, this, [this](double value) { m_appState.setCriticalAlertVolume(value); });
    volume->addWidget(m_slider);
    column->addWidget(m_volumeBlock);

    m_soundList = new QWidget(this);
    auto* list = new QVBoxLayout(m_soundList);
    list->setContentsMargins(0, 4, 0, 0);
    list->setSpacing(6);
    // soundRow indexes m_rows by a sound's numeric value, so that value must match the sound's
    // position in allCases.
    for (CriticalAlertSound sound : allCases<CriticalAlertSound>()) {
        auto* row = new SoundRow(sound, m_soundList);
        connect(row, &SoundRow::selectRequested, this,
            [this](CriticalAlertSound chosen) { m_appState.setCriticalAlertSound(chosen); });
        connect(row, &SoundRow::playRequested, this, [this](CriticalAlertSound chosen) {
            // A null player makes previews silent; the row still signals.
            if (m_sounds)
                m_sounds->preview(chosen, m_appState.criticalAlertVolume());
        });
        list->addWidget(row);
        m_rows.append(row);
    }
    column->addWidget(m_soundList);

    // A change to the sound or to the switch both go through refreshSound, which sets both
    // visibility and selection.
    connect(&appState, &AppState::criticalAlertSoundEnabledChanged, this, &InterruptionsSection::refreshSound);
    connect(&appState, &AppState::criticalAlertSoundChanged, this, &InterruptionsSection::refreshSound);
    connect(&appState, &AppState::criticalAlertVolumeChanged, this, &InterruptionsSection::refreshVolume);
    refreshSound();
    refreshVolume();
}

QString InterruptionsSection::volumeText(double volume)
{
    // Example: 0.345 gives 34.5, which llround rounds to 35, so the text is "35%"; 0 gives "0%".
    return QStringLiteral("%1%").arg(std::llround(volume * 100));
}

SoundRow* InterruptionsSection::soundRow(CriticalAlertSound sound) const
{
    // A value outside the list yields nullptr instead of failing.
    return m_rows.value(qsizetype(sound));
}

void InterruptionsSection::refreshSound()
{
    // Removed, not disabled, while the sound is off; the stored choice and volume stay as they are.
    const bool enabled = m_appState.criticalAlertSoundEnabled();
    m_volumeBlock->setVisible(enabled);
    m_soundList->setVisible(enabled);
    // Exactly the row of the stored sound is marked selected, even while the list is hidden.
    for (SoundRow* row : m_rows)
        row->setSelected(row->sound() == m_appState.criticalAlertSound());
}

void InterruptionsSection::refreshVolume()
{
    m_volumeLabel->setText(volumeText(m_appState.criticalAlertVolume()));
    m_slider->setVolume(m_appState.criticalAlertVolume());
}
