#include "platform/SensingPlatform.h"

#include "model/Logging.h"
#include "platform/AppAliases.h"
#include "platform/DesktopAppCategorySource.h"
#include "platform/DesktopAppResolver.h"
#include "platform/DesktopEntryIndex.h"
#include "platform/LocalSensingBackend.h"
#include "platform/SessionNotices.h"
#include "platform/UnavailableInputEventSource.h"
#include "platform/X11SensingBackend.h"
#include "platform/XInputEventSource.h"
#include "platform/XcbConnection.h"

SensingPlatform::SensingPlatform() = default;
SensingPlatform::~SensingPlatform() = default;

std::unique_ptr<SensingPlatform> SensingPlatform::create()
{
    return create(std::make_unique<SessionNotices>());
}

std::unique_ptr<SensingPlatform> SensingPlatform::create(std::unique_ptr<SessionNotices> notices)
{
    std::unique_ptr<SensingPlatform> platform(new SensingPlatform);
    platform->m_index = std::make_unique<DesktopEntryIndex>();
    platform->m_resolver = std::make_unique<DesktopAppResolver>(*platform->m_index, AppAliases::builtIn());
    platform->m_categories = std::make_unique<DesktopAppCategorySource>(*platform->m_index, AppAliases::builtIn());

    // 1. XInput2 raw events: global counting and pointer motion.
    const XInputEventSource* rawMotion = nullptr;
    if (XcbConnection::isX11Session()) {
        auto xinput = std::make_unique<XInputEventSource>();
        if (XInputEventSource::isAvailable()) {
            platform->m_inputCounting = InputCounting::xinput2;
            rawMotion = xinput.get();
        }
        // Without XInput 2.1 the source still answers the access questions (it denies input access).
        platform->m_input = std::move(xinput);
    } else {
        platform->m_input = std::make_unique<UnavailableInputEventSource>();
    }

    // 2. The X11 desktop: the window in front and the screen-saver idle time.
    std::unique_ptr<X11SensingBackend> x11;
    if (std::unique_ptr<XcbConnection> connection = XcbConnection::open()) {
        x11 = X11SensingBackend::create(
            std::move(connection), *platform->m_resolver, platform->m_index.get(), rawMotion, std::move(notices));
    }
    if (x11) {
        platform->m_followsFrontmost = true;
        if (rawMotion)
            platform->m_pointerIdle = PointerIdle::xinput2Motion;
        else if (x11->hasScreenSaverIdle())
            platform->m_pointerIdle = PointerIdle::screenSaver;
        platform->m_backend = std::move(x11);
    } else {
        // 3. Our own windows only.
        platform->m_backend = std::make_unique<LocalSensingBackend>(std::move(notices));
        if (platform->m_inputCounting == InputCounting::xinput2) {
            // Input can be counted but the desktop cannot be followed: keep the two consistent.
            platform->m_input = std::make_unique<UnavailableInputEventSource>();
            platform->m_inputCounting = InputCounting::localOnly;
        }
    }

    if (platform->m_inputCounting == InputCounting::xinput2)
        platform->m_globalPresses = static_cast<XInputEventSource*>(platform->m_input.get());

    qCInfo(lcSession) << "Sensing: input"
                      << (platform->m_inputCounting == InputCounting::xinput2 ? "XInput2" : "own windows")
                      << "pointer idle"
                      << (platform->m_pointerIdle == PointerIdle::xinput2Motion        ? "XInput2 motion"
                                 : platform->m_pointerIdle == PointerIdle::screenSaver ? "screen saver"
                                                                                       : "unknown")
                      << "frontmost application" << (platform->m_followsFrontmost ? "X11" : "none");
    return platform;
}

const AppCategorySource& SensingPlatform::categories() const
{
    return *m_categories;
}
