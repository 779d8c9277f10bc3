#pragma once

#include <QString>
#include <functional>

class AppState;
class GlassToggle;
class QWidget;

namespace SettingsSwitch {

// A lime switch that shows read() and follows `changed`; a flip by the user calls write() with the new
// value. Mirroring a published value never calls write().
GlassToggle* bound(AppState& appState, void (AppState::*changed)(), std::function<bool()> read,
    std::function<void(bool)> write, QWidget* parent);

// A row of a 13 px title, a flexible space and the switch; with a symbol (13 px, white 0.58, in 16 px)
// before the title when one is named.
QWidget* row(const QString& title, GlassToggle* toggle, const QString& symbol = QString(), QWidget* parent = nullptr);

}
