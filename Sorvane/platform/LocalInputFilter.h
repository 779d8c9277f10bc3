#pragma once

#include "sensing/InputEventSource.h"

#include <QObject>
#include <functional>

// Counts the key presses, clicks (primary and secondary button) and wheel steps delivered to this
// application's own windows, through an application-wide event filter. Each input reaches a window
// once and may then travel through several widgets, so only deliveries to windows are counted.
class LocalInputFilter final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(InputEventKind)>;

    explicit LocalInputFilter(QObject* parent = nullptr);
    ~LocalInputFilter() override;

    // Installs the filter on the application; a second install replaces the handler.
    void install(Handler handler);
    void remove();
    bool isInstalled() const { return static_cast<bool>(m_handler); }

    // The kind an event counts as, if any; the event is only inspected, never consumed.
    static std::optional<InputEventKind> kindOf(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};
