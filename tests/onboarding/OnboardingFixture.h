#pragma once

#include "model/UserDefaults.h"
#include "onboarding/OnboardingTourView.h"
#include "recovery/NotificationServer.h"
#include "recovery/NotificationService.h"
#include "services/PermissionsManager.h"
#include "support/AppStateRig.h"
#include "support/FakeAboutServices.h"
#include "support/FakeAppServices.h"
#include "support/FakeInputEventSource.h"
#include "support/FakePermissionsServices.h"
#include "support/ManualMonotonicClock.h"

#include <memory>

// A notification server that answers the availability question as told and posts nothing.
class ScriptedNotificationServer final : public NotificationServer {
public:
    void setListener(Listener) override { }
    void notify(const NotificationRequest&, std::function<void(std::optional<uint>)> completion) override
    {
        if (completion)
            completion(std::nullopt);
    }
    void closeNotification(uint) override { }
    void checkAvailable(std::function<void(bool)> completion) override
    {
        ++checks;
        if (completion)
            completion(available);
    }

    bool available { true };
    int checks { 0 };
};

// What the session offers, as the permission screens see it.
enum class SessionAccess { none, windowTrackingOnly, granted, needsRestart };

// Everything the onboarding screens read, over fakes: AppState on its rig, a real permissions manager
// on a scripted session with manual delays, the notification service on a scripted server.
struct OnboardingRig {
    explicit OnboardingRig(SessionAccess access = SessionAccess::none)
    {
        setAccess(access);
        app.make();
        auto scheduler = std::make_unique<ManualDelayScheduler>();
        permissionScheduler = scheduler.get();
        permissions = std::make_unique<PermissionsManager>(PermissionsManagerServices {
            source, application, desktop, process, defaults, monotonic, std::move(scheduler), false });
        notifications = std::make_unique<NotificationService>(notificationServer, app.clock, sounds);
    }

    // Changes what the session offers; the manager sees it at its next check.
    void setAccess(SessionAccess access)
    {
        source.trusted = access != SessionAccess::none;
        const bool sensing = access == SessionAccess::granted || access == SessionAccess::needsRestart;
        source.access = sensing ? InputAccess::granted : InputAccess::denied;
        source.accessAfterRequest = source.access;
        source.preflight = access == SessionAccess::granted;
    }

    OnboardingTourServices services()
    {
        return { *app.state, *permissions, *notifications, defaults, heroScheduler, &urls, &transport };
    }

    AppStateRig app;
    UserDefaults defaults { UserDefaults::standardPath() };
    FakeInputEventSource source;
    FakeApplication application;
    FakePermissionsDesktop desktop;
    FakeProcessControl process;
    ManualMonotonicClock monotonic;
    ManualDelayScheduler* permissionScheduler { nullptr };
    std::unique_ptr<PermissionsManager> permissions;
    ScriptedNotificationServer notificationServer;
    FakeSoundPlayer sounds;
    std::unique_ptr<NotificationService> notifications;
    ManualDelayScheduler heroScheduler;
    FakeUrlOpener urls;
    FakeFeedbackTransport transport;
};
