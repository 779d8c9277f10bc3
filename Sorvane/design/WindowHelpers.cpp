/*
 * Helpers for top-level windows: centring one on a screen's available area, showing one after it
 * has been laid out, and a boolean dynamic property that tags a window as the application's own.
 */
#include "design/WindowHelpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void centerOnVisibleFrame(QWidget* window, QScreen* screen)
{
    if (!window)
        return;
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the window stays where it is.
    if (!screen)
        return;
    const QRect visible = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    int x = visible.x() + (visible.width() - frame.width()) / 2;
    int y = visible.y() + (visible.height() - frame.height()) / 2;
    // Clamp toward the far edges first and the near edges last, so a window larger than the area
    // keeps its title bar and leading edge on screen.
    x = std::max(std::min(x, visible.x() + visible.width() - frame.width()), visible.x());
    // Example: an area starting at x 0 and 1000 wide, with a frame 1200 wide. Centring gives −100,
    // the far-edge clamp gives −200 and the near-edge clamp gives 0.
    y = std::max(std::min(y, visible.y() + visible.height() - frame.height()), visible.y());
    window->move(x, y);
}

void layoutCenterAndReveal(QWidget* window)
{
    if (!window)
        return;
    // Flushes pending layout requests and activates the layout so that frameGeometry() has the
    // laid-out size before centring. Showing comes last, so the window first appears in its
    // centred place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* layout = window->layout())
        layout->activate();
    centerOnVisibleFrame(window);
    window->setWindowOpacity(1.0);
    window->show();
}

namespace {
constexpr const char* ownWindowProperty = "sorvaneOwnWindow";
}

void markAsOwnWindow(QWidget* window)
{
    window->setProperty(ownWindowProperty, true);
}

bool isOwnWindow(const QWidget* window)
{
    return window->property(ownWindowProperty).toBool();
}
