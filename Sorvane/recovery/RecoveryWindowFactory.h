#pragma once

#include "recovery/InterruptWindows.h"

class FloatingWindowHinting;

// The real prompt windows: the banner panel, and the full-screen window where one can be made.
class RecoveryWindowFactory final : public InterruptWindowFactory {
public:
    explicit RecoveryWindowFactory(FloatingWindowHinting* hints = nullptr)
        : m_hints(hints)
    {
    }

    std::unique_ptr<InterruptBannerWindow> makeBanner() override;
    // FIXME: no full-screen window yet; the controller shows these prompts in the banner.
    std::unique_ptr<InterruptModalWindow> makeModal(QScreen* screen) override;

private:
    FloatingWindowHinting* m_hints { nullptr };
};
