#pragma once

#include <QObject>
#include <functional>

// When a history view reads the store: when it is first shown and whenever its host changes the
// refresh token, each time on a later turn of the event loop, after the frame in progress. Requests
// made while one is waiting share it, so a burst of refreshes reads the store once.
class QueuedReload {
public:
    // load runs on owner's thread and is dropped with the owner.
    QueuedReload(QObject* owner, std::function<void()> load);

    int refreshToken() const { return m_refreshToken; }
    // A new value queues a load.
    void setRefreshToken(int token);
    // Queues the first load; later showings read nothing until the token changes.
    void shown();
    void request();
    bool isQueued() const { return m_queued; }
    // The owner is loading now: a waiting request is spent.
    void loading();

private:
    QObject* m_owner { nullptr };
    std::function<void()> m_load;
    int m_refreshToken { 0 };
    bool m_queued { false };
    bool m_loadedOnce { false };
};
