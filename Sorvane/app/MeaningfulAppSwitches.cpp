#include "app/MeaningfulAppSwitches.h"

#include "engines/SmartWorkClassifier.h"

void MeaningfulAppSwitches::record(const std::optional<QString>& bundleID, Date now)
{
    if (!bundleID)
        return;
    if (!m_previousForegroundBundleID || *m_previousForegroundBundleID == *bundleID) {
        m_previousForegroundBundleID = bundleID;
        return;
    }
    if (!SmartWorkClassifier::isSameWorkContext(m_previousForegroundBundleID, bundleID)) {
        m_timestamps.push_back(now);
        // A filter rather than a trim from the front: the wall clock may have been set back.
        std::erase_if(m_timestamps, [&](Date stamp) { return !(stamp > now - window); });
    }
    m_previousForegroundBundleID = bundleID;
}
