#include "support/GalleryCapture.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* scaledRunVariable = "SORVANE_GALLERY_SCALED_RUN";

QString g_folder = QStringLiteral("gallery");
int g_failures = 0;
int g_scaledRunStatus = 0;

void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    ++g_failures;
}

}

namespace GalleryCapture {

void runAtBothScales(int argc, char** argv)
{
    if (argc > 1)
        g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    if (std::getenv(scaledRunVariable))
        return;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_SCALE_FACTOR", "2", 1);
        setenv(scaledRunVariable, "1", 1);
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the 2x run failed\n");
        g_scaledRunStatus = 1;
    }
    setenv("QT_SCALE_FACTOR", "1", 1);
}

void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void saveWindow(QWidget* window, const QString& name)
{
    if (!window->isWindow()) {
        fail(QStringLiteral("%1: not a window").arg(name));
        return;
    }
    if (!window->isVisible())
        window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        fail(QStringLiteral("%1: the window was never exposed").arg(name));
        return;
    }
    settle();
    const QPixmap picture = window->grab();
    const int ratio = int(std::lround(picture.devicePixelRatio()));
    const QString path = QStringLiteral("%1/%2@%3x.png").arg(g_folder, name).arg(ratio);
    if (!picture.save(path))
        fail(QStringLiteral("could not write %1").arg(path));
}

int exitCode()
{
    return g_failures == 0 && g_scaledRunStatus == 0 ? 0 : 1;
}

Backdrop::Backdrop(QWidget* content, QSize size, Painter background)
    : m_content(content)
    , m_previousParent(content->parentWidget())
    , m_background(std::move(background))
{
    content->setParent(this);
    content->move(0, 0);
    content->show();
    resize(size);
}

Backdrop::~Backdrop()
{
    if (m_content) {
        m_content->hide();
        m_content->setParent(m_previousParent);
    }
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
