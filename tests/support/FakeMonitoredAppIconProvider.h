#pragma once

#include "design/MonitoredAppIconProvider.h"

#include <vector>

// An icon provider whose lookups wait until the test answers them, in any order.
class FakeMonitoredAppIconProvider final : public MonitoredAppIconProvider {
public:
    struct Request {
        QString bundleIdentifier;
        Completion completion;
    };

    void image(const QString& bundleIdentifier, Completion completion) override
    {
        requests.push_back({ bundleIdentifier, std::move(completion) });
    }

    // Answers request index (once), storing a found icon in the shared cache as a real provider does.
    void answer(size_t index, std::optional<QImage> icon)
    {
        Request& request = requests.at(index);
        Completion completion = std::move(request.completion);
        request.completion = nullptr;
        if (icon)
            MonitoredAppIconCache::shared().insert(request.bundleIdentifier, *icon);
        if (completion)
            completion(std::move(icon));
    }

    std::vector<Request> requests;
};
