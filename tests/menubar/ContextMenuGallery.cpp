// Renders the tray menu in the states that change its groups, at 1x and 2x, to
// <folder>/context-menu-<state>@<ratio>x.png.
#include "menubar/ContextMenuModel.h"
#include "menubar/MenuBarContextMenu.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>

// Writes one image of the tray menu per state at each ratio, and exits with 1 if any image could
// not be saved.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The output folder is the first argument, or "gallery" in the working directory. mkpath also
    // creates any missing parent folders.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(folder);

    ContextMenuState idle;
    idle.header = QStringLiteral("Sorvane \u2014 Focused");
    idle.isShowInDockEnabled = true;
    idle.canCheckForUpdates = true;

    // Each state starts from idle and changes only the fields its groups depend on, so the images
    // differ only by those fields.
    ContextMenuState prompt = idle;
    prompt.header = QStringLiteral("Focus session: 48m");
    prompt.waitingPrompt = RecoveryType::walk;
    prompt.recommendedRecovery = RecoveryType::breathe;

    ContextMenuState running = idle;
    running.header = QStringLiteral("Run \u2014 24:10");
    running.runningBreak = RecoveryType::run;
    running.isLaunchAtLoginEnabled = true;

    ContextMenuState paused = idle;
    paused.header = QStringLiteral("Sorvane \u2014 monitoring paused");
    paused.isMonitoringPaused = true;
    paused.canCheckForUpdates = false;

    const std::pair<const char*, ContextMenuState> states[] = {
        { "idle", idle },
        { "prompt", prompt },
        { "running", running },
        { "paused", paused },
    };
    int failures = 0;
    for (const auto& [name, state] : states) {
        QMenu menu;
        // Commands are ignored because the menu is only rendered, never used.
        MenuBarContextMenu::fill(menu, ContextMenuModel::build(state), [](ContextMenuCommand, auto) {});
        menu.ensurePolished();
        // The menu is never shown, so it is sized from its size hint before rendering.
        menu.resize(menu.sizeHint());
        for (int ratio : { 1, 2 }) {
            // The pixmap is allocated in device pixels and tagged with the ratio, so render()
            // draws the logical-size menu at double density for 2x. The transparent fill keeps
            // unpainted corners clear.
            QPixmap pixmap(menu.size() * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            menu.render(&pixmap);
            const QString file
                = QStringLiteral("%1/context-menu-%2@%3x.png").arg(folder, QLatin1String(name)).arg(ratio);
            if (!pixmap.save(file))
                ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
