#include "recovery/RecoveryWindowFactory.h"

#include "recovery/BannerPanel.h"

std::unique_ptr<InterruptBannerWindow> RecoveryWindowFactory::makeBanner()
{
    return std::make_unique<BannerPanel>(m_hints);
}

std::unique_ptr<InterruptModalWindow> RecoveryWindowFactory::makeModal(QScreen*)
{
    return nullptr;
}
