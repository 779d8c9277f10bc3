#pragma once

#include <memory>

class AppAliases;
class AppCategorySource;
class DesktopAppCategorySource;
class DesktopAppResolver;
class DesktopEntryIndex;
class GlobalPressSource;
class InputEventSource;
class SensingBackend;
class SessionNotices;

// The sensing services of this session, created together because they share the desktop-entry index,
// the resolver and the raw pointer motion. Backends are probed in order and the first that works is
// kept: global input counting through XInput2, else only our own windows; pointer movement from
// XInput2 raw motion, else the MIT-SCREEN-SAVER idle time, else unknown; the application in front
// from the X11 window manager, else none.
class SensingPlatform {
public:
    enum class InputCounting {
        xinput2, // every application, through XInput2 raw events
        localOnly, // our own windows
    };
    enum class PointerIdle {
        xinput2Motion, // raw motion, with the screen-saver idle time until the pointer first moves
        screenSaver, // MIT-SCREEN-SAVER idle time
        unknown,
    };

    // Probes the session the process runs in. Needs a QGuiApplication for the local input filter.
    static std::unique_ptr<SensingPlatform> create();
    // The same, with the session notices given (tests pass their own buses).
    static std::unique_ptr<SensingPlatform> create(std::unique_ptr<SessionNotices> notices);
    ~SensingPlatform();

    SensingPlatform(const SensingPlatform&) = delete;
    SensingPlatform& operator=(const SensingPlatform&) = delete;

    InputEventSource& input() { return *m_input; }
    // Presses in every application, over the same XInput2 connection as the counting; none where
    // input is counted in our own windows only.
    GlobalPressSource* globalPresses() const { return m_globalPresses; }
    SensingBackend& backend() { return *m_backend; }
    const AppCategorySource& categories() const;
    const DesktopAppCategorySource& desktopCategories() const { return *m_categories; }
    DesktopEntryIndex& desktopEntries() { return *m_index; }
    const DesktopAppResolver& resolver() const { return *m_resolver; }

    InputCounting inputCounting() const { return m_inputCounting; }
    PointerIdle pointerIdle() const { return m_pointerIdle; }
    // Whether the application in front is followed (an X11 session).
    bool followsFrontmostApplication() const { return m_followsFrontmost; }

private:
    SensingPlatform();

    // Declaration order is destruction order reversed: the backend and the input source go before
    // the resolver and the index they use.
    std::unique_ptr<DesktopEntryIndex> m_index;
    std::unique_ptr<DesktopAppResolver> m_resolver;
    std::unique_ptr<DesktopAppCategorySource> m_categories;
    std::unique_ptr<InputEventSource> m_input;
    std::unique_ptr<SensingBackend> m_backend;
    GlobalPressSource* m_globalPresses { nullptr };
    InputCounting m_inputCounting { InputCounting::localOnly };
    PointerIdle m_pointerIdle { PointerIdle::unknown };
    bool m_followsFrontmost { false };
};
