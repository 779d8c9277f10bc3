#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

// Pictures of screens for the galleries, taken as a user sees them: from a shown top-level window that
// the window system has laid out (grab() once it is exposed and its posted events and layouts have
// run), never by rendering a widget that was never shown. A gallery runs twice: at 1x, and at 2x in a
// second process with QT_SCALE_FACTOR=2 that the first run starts.
namespace GalleryCapture {

// Call first in main, before the application object, with main's arguments: the first run starts the
// 2x run and waits for it, then goes on at 1x. The pictures go to the folder given on the command line
// ("gallery" without one).
void runAtBothScales(int argc, char** argv);

// Shows the window (a top-level widget) unless it is shown, lets it settle and writes its picture as
// <folder>/<name>@<ratio>x.png.
void saveWindow(QWidget* window, const QString& name);

// The picture of a view over a background it does not draw itself (a page colour, the popover's
// backdrop): a view that is a window gets the background painted under it unless it fills its own,
// and outside its mask; any other view is shown in a Backdrop window of its size.
void saveOver(QWidget* view, const QString& name, const std::function<void(QPainter&, const QSize&)>& background);

// main's exit code: 0 when every picture of both runs was written. Call it once, at the end.
int exitCode();

// Lets queued work run: posted events, layouts and deferred deletes, three turns over.
void settle();

// A top-level window that paints a background under a view that draws none of its own (a popover
// tab, a sheet over its page): the view fills the window. The view goes back where it was, not
// deleted, when the backdrop goes.
class Backdrop final : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QSize&)>;

    Backdrop(QWidget* content, QSize size, Painter background);
    ~Backdrop() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QWidget* m_previousParent { nullptr };
    QRect m_previousGeometry;
    bool m_wasHidden { false };
    Painter m_background;
};

}
