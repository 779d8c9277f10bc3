#pragma once

#include <QThread>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

// The one worker thread on which installed-app checks and icon loads run, one after another in
// submission order. Everything it reads lives on it; results go back to the GUI thread through a
// ReplyTarget.
class AppCatalogQueue final {
public:
    static constexpr const char* label = "com.sorvane.app.monitoredAppIconProvider";

    // Hands results from the worker to an object on the GUI thread as queued calls. Once detached (its
    // object is going away) results are dropped, so a worker never posts to a destroyed object.
    class ReplyTarget {
    public:
        explicit ReplyTarget(QObject* target)
            : m_target(target)
        {
        }
        void post(std::function<void()> reply);
        void detach();

    private:
        std::mutex m_mutex;
        QObject* m_target { nullptr };
    };

    AppCatalogQueue();
    // Runs everything already submitted, then stops the thread.
    ~AppCatalogQueue();
    AppCatalogQueue(const AppCatalogQueue&) = delete;
    AppCatalogQueue& operator=(const AppCatalogQueue&) = delete;

    // Runs work on the worker thread after everything submitted before it. The callable is also
    // destroyed there, so whatever it holds is released on the worker.
    void submit(std::function<void()> work);

    // Releases an object on the worker thread, after the work already submitted that may use it.
    template<typename T> void release(std::shared_ptr<T> object)
    {
        submit([object = std::move(object)]() mutable { object.reset(); });
    }

    bool isWorkerThread() const { return QThread::currentThread() == &m_thread; }

private:
    QThread m_thread;
    QObject* m_context { nullptr };
};
