/*
 * Builds the General card: two switches bound to AppState, plus a line under the launch-at-login
 * row that shows AppState's launch-at-login error. The line follows
 * launchAtLoginErrorMessageChanged and is visible only while a message exists.
 */
#include "settings/GeneralSection.h"

#include "about/WrappingText.h"
#include "app/AppState.h"
#include "design/GlassToggle.h"
#include "design/Palette.h"
#include "model/L10n.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsSwitch.h"

#include <QVBoxLayout>

GeneralSection::GeneralSection(AppState& appState, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The getters and setters below reach AppState through this pointer.
    AppState* state = &appState;
    auto* launch = new QVBoxLayout;
    launch->setSpacing(4);
    // Bound both ways: the switch reads the getter whenever the signal fires and calls the setter
    // when toggled.
    m_launchSwitch = SettingsSwitch::bound(
        appState, &AppState::isLaunchAtLoginEnabledChanged, [state] { return state->isLaunchAtLoginEnabled(); },
        [state](bool on) { state->setLaunchAtLogin(on); }, this);
    launch->addWidget(
        SettingsSwitch::row(L10n::literal("Launch at login"), m_launchSwitch, QStringLiteral("power.circle.fill")));
    // Left empty here; refreshError fills it.
    m_error = SettingsStyle::wrapping(QString(), 11, Palette::textSecondary(), this);
    // Under the row's title, past the symbol.
    m_errorFrame = SettingsStyle::padded(m_error, 24, 0, 0, 0);
    launch->addWidget(m_errorFrame);
    column->addLayout(launch);

    m_taskbarSwitch = SettingsSwitch::bound(
        appState, &AppState::isShowInDockEnabledChanged, [state] { return state->isShowInDockEnabled(); },
        [state](bool on) { state->setShowInDock(on); }, this);
    column->addWidget(
        SettingsSwitch::row(L10n::literal("Show in taskbar"), m_taskbarSwitch, QStringLiteral("dock.rectangle")));

    connect(&appState, &AppState::launchAtLoginErrorMessageChanged, this, &GeneralSection::refreshError);
    // Run once now, since the signal only reports later changes.
    refreshError();
}

void GeneralSection::refreshError()
{
    const std::optional<QString>& message = m_appState.launchAtLoginErrorMessage();
    // With no message the text is cleared and the frame hidden, so no blank gap is left under the
    // row.
    m_error->setText(message.value_or(QString()));
    m_errorFrame->setVisible(message.has_value());
}
