#pragma once

#include "recovery/InterruptContentView.h"
#include "recovery/InterruptWindows.h"

class DelayScheduler;
class FloatingWindowHinting;
class ModalWindowSystem;

// The real prompt windows: the banner panel and the full-screen window.
class RecoveryWindowFactory final : public InterruptWindowFactory {
public:
    struct Services {
        // Without hints the banner carries only Qt's own window flags.
        FloatingWindowHinting* bannerHints { nullptr };
        ModalWindowSystem& modalSystem;
        // Runs the full-screen window's watchdog and fade completions.
        DelayScheduler& scheduler;
    };

    explicit RecoveryWindowFactory(Services services)
        : m_services(services)
    {
    }

    std::unique_ptr<InterruptBannerWindow> makeBanner() override;
    std::unique_ptr<InterruptModalWindow> makeModal(QScreen* screen) override;

    // The interrupt view of a presentation: the prompt card or hero, then the break.
    static std::unique_ptr<QWidget> makeInterruptView(const InterruptContentContext& context);

private:
    Services m_services;
};
