// Renders the tray icon's symbols at the sizes trays ask for, on a dark and a light panel, to
// <folder>/tray-symbols.png.
#include "menubar/MenuBarController.h"
#include "menubar/StatusSymbolIconEngine.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The first argument names the output folder, otherwise "gallery" in the working directory;
    // mkpath also creates any missing parents.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(folder);

    QStringList names;
    // Four load-level symbols without a recovery, then six recovery symbols at the fresh level:
    // ten columns in all.
    for (auto level : { CognitiveLoadLevel::fresh, CognitiveLoadLevel::focused, CognitiveLoadLevel::fatigued,
             CognitiveLoadLevel::overloaded })
        names << MenuBarController::statusSymbolName(level, std::nullopt);
    for (auto type : { RecoveryType::walk, RecoveryType::run, RecoveryType::stretch, RecoveryType::hydration,
             RecoveryType::eyes, RecoveryType::breathe })
        names << MenuBarController::statusSymbolName(CognitiveLoadLevel::fresh, type);

    const int sizes[] = { 16, 22, 24, 44 };
    const int cell = 56;
    const QColor panels[] = { QColor(36, 36, 40), QColor(236, 236, 236) };
    // One column per symbol and one row per size for each panel: 10 × 56 px wide and 2 × 4 × 56 px
    // high.
    QImage sheet(int(names.size()) * cell, int(std::size(panels)) * int(std::size(sizes)) * cell,
        QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sheet);
    for (int panel = 0; panel < int(std::size(panels)); ++panel) {
        const int top = panel * int(std::size(sizes)) * cell;
        painter.fillRect(0, top, sheet.width(), int(std::size(sizes)) * cell, panels[panel]);
        for (int i = 0; i < names.size(); ++i) {
            for (int s = 0; s < int(std::size(sizes)); ++s) {
                const QImage symbol = StatusSymbolIconEngine::tonedImage(names[i], sizes[s]);
                // Each symbol is centred in its 56 px cell: a 22 px symbol sits (56 − 22) / 2 = 17
                // px in from each edge.
                painter.drawImage(i * cell + (cell - sizes[s]) / 2, top + s * cell + (cell - sizes[s]) / 2, symbol);
            }
        }
    }
    painter.end();
    // Exits with 1 when the image cannot be written.
    return sheet.save(folder + QStringLiteral("/tray-symbols.png")) ? 0 : 1;
}
