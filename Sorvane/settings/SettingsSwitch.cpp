/*
 * Builds switches bound to AppState in both directions, and the row that presents one. bound seeds
 * the toggle from read(), reads again on each `changed` signal and forwards the user's flips to
 * write(). row reparents the toggle into a new box beside its title.
 */
#include "settings/SettingsSwitch.h"

#include "app/AppState.h"
#include "design/GlassToggle.h"
#include "design/Palette.h"
#include "design/SymbolCatalog.h"
#include "settings/SettingsStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>

namespace SettingsSwitch {

GlassToggle* bound(AppState& appState, void (AppState::*changed)(), std::function<bool()> read,
    std::function<void(bool)> write, QWidget* parent)
{
    auto* toggle = new GlassToggle(read(), parent);
    toggle->setOnTint(SettingsStyle::lime());
    // The toggle is the connection's context, so the connection ends with the toggle. read is
    // copied into the lambda.
    QObject::connect(&appState, changed, toggle, [toggle, read] {
        // Blocking the toggle's signals while mirroring keeps isOnChanged silent, so a value that
        // comes from AppState never reaches write() and cannot feed back through `changed`.
        const QSignalBlocker mirroring(toggle);
        toggle->setIsOn(read());
    });
    QObject::connect(toggle, &GlassToggle::isOnChanged, toggle, [write = std::move(write)](bool on) { write(on); });
    return toggle;
}

QWidget* row(const QString& title, GlassToggle* toggle, const QString& symbol, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (!symbol.isEmpty()) {
        auto* icon = new SymbolView(symbol, 13, Palette::textSecondary(), SymbolWeight::regular, box);
        icon->setFixedWidth(16);
        layout->addWidget(icon);
    }
    layout->addWidget(SettingsStyle::label(title, 13, QFont::Normal, Palette::textPrimary(), box));
    layout->addStretch(1);
    // The toggle moves into the box whatever parent bound gave it.
    toggle->setParent(box);
    layout->addWidget(toggle);
    return box;
}

}
