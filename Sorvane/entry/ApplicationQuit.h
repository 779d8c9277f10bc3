#pragma once

#include <QObject>

class QApplication;
class TerminationSignals;

// Sorvane's quit, whoever asks for it: the tray menu, a termination signal, a session manager's logout
// or the restart after a permission change. Qt's own quit first asks every window to close and gives
// up when one refuses; the prompt windows take a close as the user's answer to the prompt, so a quit
// that asked them would be refused, or recorded as a dismissal. This one ends the event loop without
// asking any window; what is saved at quit is left to the application's will-terminate step
// (aboutToQuit). One instance per process, for the application's lifetime.
class ApplicationQuit final : public QObject {
    Q_OBJECT
public:
    explicit ApplicationQuit(QApplication& application);
    ~ApplicationQuit() override;

    // SIGTERM, SIGINT and SIGHUP quit like the tray menu's "Quit Sorvane".
    void follow(TerminationSignals& termination);

    // Ends the run from any moment: the event loop when it runs, and a loop of a window's own (the
    // launch alert) before it does. quitRequested() tells the launch to take no further step.
    void request();
    bool isRequested() const { return m_requested; }

    // Runs the event loop, just long enough for the will-terminate step when the quit was asked for
    // before it. Once it has ended, the windows still on screen are hidden, not closed, while
    // everything they show is still alive; their owners destroy them later.
    int exec();

signals:
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QApplication& m_application;
    bool m_requested { false };
};
