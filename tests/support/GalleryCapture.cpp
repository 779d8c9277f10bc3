/*
 * Takes gallery pictures in two processes: the first run re-executes itself with scale factor 2,
 * waits, then continues at 1x, so each save call writes one file per run with the ratio in its
 * name. A capture shows the window, waits until it is exposed, settles queued work and grabs it; a
 * masked window is redrawn clipped to its mask over an optional background. Failures go into
 * globals that exitCode turns into the process status, together with the 2x child's exit.
 */
#include "support/GalleryCapture.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* scaledRunVariable = "SORVANE_GALLERY_SCALED_RUN";

QString g_folder = QStringLiteral("gallery");
int g_failures = 0;
int g_scaledRunStatus = 0;
// The screen configuration written for the offscreen platform, removed when the gallery ends.
std::string g_screenFile;

void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    ++g_failures;
}

// The offscreen platform's own screen is 800 x 600 pixels, 400 x 300 points at 2x: too small for a
// window to keep its size. Both runs get a screen of 3840 x 2400 pixels instead.
void useRoomyOffscreenScreen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") != 0)
        return;
    char path[] = "/tmp/sorvane-gallery-screen-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0)
        return;
    constexpr std::string_view screen = R"({ "screens": [ { "name": "gallery", "x": 0, "y": 0, "width": 3840, )"
                                        R"("height": 2400, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
    // A short write leaves the environment as it was, but the file is still recorded so that
    // exitCode removes it.
    const bool written = ::write(file, screen.data(), screen.size()) == ssize_t(screen.size());
    close(file);
    g_screenFile = path;
    if (written)
        setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + path).c_str(), 1);
}

// Paints a background on a window before the window paints itself.
class UnderPainter final : public QObject {
public:
    explicit UnderPainter(std::function<void(QPainter&, const QSize&)> paint)
        : m_paint(std::move(paint))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_paint) {
            auto* widget = static_cast<QWidget*>(watched);
            QPainter painter(widget);
            m_paint(painter, widget->size());
        }
        // Returning false lets the widget's own paint event run after the background, so the view
        // draws on top of it.
        return false;
    }

private:
    std::function<void(QPainter&, const QSize&)> m_paint;
};

}

namespace GalleryCapture {

void runAtBothScales(int argc, char** argv)
{
    if (argc > 1)
        g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    // The 2x child sees the variable and returns here, so it never forks again.
    if (std::getenv(scaledRunVariable))
        return;
    useRoomyOffscreenScreen();
    // Flushing stdio before fork keeps buffered output from being written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_SCALE_FACTOR", "2", 1);
        setenv(scaledRunVariable, "1", 1);
        // The child replaces itself with the same executable and arguments; _exit(127) runs only
        // if execv fails, and it skips the parent's exit handlers.
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int status = 0;
    // A fork failure, a wait error, death by a signal or a nonzero exit each mark the 2x run as
    // failed.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the 2x run failed\n");
        g_scaledRunStatus = 1;
    }
    setenv("QT_SCALE_FACTOR", "1", 1);
}

void settle()
{
    // Three rounds are run so that work posted while handling earlier events, and deletions it
    // defers, also run.
    for (int turn = 0; turn < 3; ++turn) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// The window as the screen shows it: where the window is shaped with a mask, what lies outside the
// mask is not the window's (the background, or nothing).
std::optional<QPixmap> capture(
    QWidget* window, const QString& name, const std::function<void(QPainter&, const QSize&)>& background)
{
    if (!window->isWindow()) {
        fail(QStringLiteral("%1: not a window").arg(name));
        return std::nullopt;
    }
    if (!window->isVisible())
        window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        fail(QStringLiteral("%1: the window was never exposed").arg(name));
        return std::nullopt;
    }
    settle();
    QPixmap picture = window->grab();
    const QRegion mask = window->mask();
    if (mask.isEmpty())
        return picture;
    // The shaped copy keeps the grab's pixel ratio, so drawing the grab at 0,0 in logical
    // coordinates maps pixel for pixel.
    const double ratio = picture.devicePixelRatio();
    QPixmap shaped(picture.size());
    shaped.setDevicePixelRatio(ratio);
    shaped.fill(Qt::transparent);
    QPainter painter(&shaped);
    if (background)
        background(painter, window->size());
    // The background is drawn before clipping, so it fills the whole picture while the window's
    // pixels appear only inside the mask.
    painter.setClipRegion(mask);
    painter.drawPixmap(0, 0, picture);
    painter.end();
    return shaped;
}

void write(const QPixmap& picture, const QString& name)
{
    const int ratio = int(std::lround(picture.devicePixelRatio()));
    const QString path = QStringLiteral("%1/%2@%3x.png").arg(g_folder, name).arg(ratio);
    if (!picture.save(path))
        fail(QStringLiteral("could not write %1").arg(path));
}

}

void saveWindow(QWidget* window, const QString& name)
{
    if (const std::optional<QPixmap> picture = capture(window, name, {}))
        write(*picture, name);
}

void saveOver(QWidget* view, const QString& name, const std::function<void(QPainter&, const QSize&)>& background)
{
    if (view->isWindow()) {
        // A window that fills its own background keeps it.
        UnderPainter under(view->autoFillBackground() ? nullptr : background);
        // The filter object lives in this block, so it is removed again before the block returns.
        view->installEventFilter(&under);
        view->update();
        const std::optional<QPixmap> picture = capture(view, name, background);
        view->removeEventFilter(&under);
        if (picture)
            write(*picture, name);
        return;
    }
    // The Backdrop holds the view only for this call, and the window takes the view's current
    // size.
    Backdrop host(view, view->size(), background);
    saveWindow(&host, name);
}

int exitCode()
{
    // Removes the offscreen screen file and answers 1 if any picture failed in this run or the 2x
    // child failed.
    if (!g_screenFile.empty())
        unlink(g_screenFile.c_str());
    return g_failures == 0 && g_scaledRunStatus == 0 ? 0 : 1;
}

Backdrop::Backdrop(QWidget* content, QSize size, Painter background)
    : m_content(content)
    , m_previousParent(content->parentWidget())
    , m_previousGeometry(content->geometry())
    , m_wasHidden(content->isHidden())
    , m_background(std::move(background))
{
    // The old parent, geometry and hidden state were captured first so the destructor can restore
    // them; reparenting turns the view into a child at the window's origin.
    content->setParent(this);
    content->move(0, 0);
    content->show();
    resize(size);
}

Backdrop::~Backdrop()
{
    // m_content is a QPointer, so a view deleted in the meantime is left alone.
    if (!m_content)
        return;
    m_content->setParent(m_previousParent);
    m_content->setGeometry(m_previousGeometry);
    m_content->setVisible(!m_wasHidden);
}

void Backdrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background)
        m_background(painter, size());
}

void Backdrop::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->resize(size());
}

}
