/*
 * Checks the launch rule that picks the activation policy from two stored booleans, the
 * onboarding-tour flag and the dock preference, and how the preference is read back. Each table
 * case starts from fresh XDG folders, so the standard defaults hold only what that case stores.
 */
#include "services/DockVisibilityService.h"

#include "model/UserDefaults.h"
#include "support/FakeAppServices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// An absent optional means the key is never written. expectedPreference is what the dock key must
// hold after launch, and nullopt means it is still unset.
struct LaunchCase {
    const char* name;
    std::optional<bool> tourCompleted;
    std::optional<bool> storedPreference;
    ActivationPolicy expectedPolicy;
    std::optional<bool> expectedPreference;
};

TEST(DockVisibilityServiceTest, LaunchRule)
{
    // Per this table, a missing or unfinished tour forces the regular policy and writes true, even
    // over a stored false. Only a completed tour with a stored false gives accessory.
    const LaunchCase cases[] = {
        { "first launch", std::nullopt, std::nullopt, ActivationPolicy::regular, true },
        { "tour unfinished overrides a stored false", false, false, ActivationPolicy::regular, true },
        { "tour unfinished, preference unset", false, std::nullopt, ActivationPolicy::regular, true },
        { "tour done, no preference", true, std::nullopt, ActivationPolicy::regular, std::nullopt },
        { "tour done, shown", true, true, ActivationPolicy::regular, true },
        { "tour done, hidden", true, false, ActivationPolicy::accessory, false },
    };
    for (const LaunchCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempXdgDirs dirs;
        UserDefaults& defaults = UserDefaults::standard();
        if (testCase.tourCompleted)
            defaults.setBool(QStringLiteral("hasCompletedOnboardingTour"), *testCase.tourCompleted);
        if (testCase.storedPreference)
            defaults.setBool(QStringLiteral("showInDockEnabled"), *testCase.storedPreference);
        FakeApplication application;
        DockVisibilityService service(defaults, application);

        service.applyAtLaunch();
        // applyAtLaunch must set the policy exactly once, so the recorded list holds one entry.
        EXPECT_EQ(application.policies, std::vector { testCase.expectedPolicy });
        EXPECT_EQ(defaults.boolValue(QStringLiteral("showInDockEnabled")), testCase.expectedPreference);
        EXPECT_EQ(service.shouldShowInDock(), testCase.expectedPolicy == ActivationPolicy::regular);
    }
}

TEST(DockVisibilityServiceTest, PreferenceReadsTheGivenKeyAndDefaultsToShown)
{
    TempXdgDirs dirs;
    UserDefaults defaults(dirs.configHome() + QStringLiteral("/other.ini"));
    FakeApplication application;
    DockVisibilityService service(defaults, application, QStringLiteral("dockKey"), QStringLiteral("tourKey"));
    EXPECT_TRUE(service.shouldShowInDock());
    defaults.setBool(QStringLiteral("showInDockEnabled"), false);
    EXPECT_TRUE(service.shouldShowInDock());
    defaults.setBool(QStringLiteral("dockKey"), false);
    EXPECT_FALSE(service.shouldShowInDock());
    defaults.setString(QStringLiteral("dockKey"), QStringLiteral("maybe"));
    EXPECT_TRUE(service.shouldShowInDock()) << "a value that is not a Bool reads as absent";
    EXPECT_TRUE(application.policies.empty());
}

}
