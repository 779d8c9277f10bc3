#pragma once

#include "model/Result.h"
#include "persistence/StoreOpening.h"

#include <memory>

class AppState;
class ApplicationActivator;
class DockVisibilityService;
class MenuBarController;
class ModelContainer;
class UserDefaults;
struct ProductionServices;

// Builds the running program: opens the store, builds every platform adapter and service, hands them to
// the one AppState and starts it, then starts the store maintenance off the GUI thread. This is the one
// place that knows the concrete platform types. Needs a QApplication.
class Bootstrap {
public:
    // Everything the run keeps alive; destroying it tears the program down in reverse order.
    class Dependencies {
    public:
        ~Dependencies();
        Dependencies(const Dependencies&) = delete;
        Dependencies& operator=(const Dependencies&) = delete;

        AppState& appState();
        ModelContainer& modelContainer();
        MenuBarController& menuBar();
        ApplicationActivator& application();
        DockVisibilityService& dockVisibility();
        const QString& storePath() const;
        ProductionServices& services() { return *m_services; }

    private:
        friend class Bootstrap;
        Dependencies();
        std::unique_ptr<ProductionServices> m_services;
    };

    // Opens the store (moving an unopenable one aside and starting fresh once), builds and starts
    // AppState. The error is the message the process ends with.
    static Result<std::unique_ptr<Dependencies>, StoreOpening::FatalStop> makeProduction(UserDefaults& defaults);
};
