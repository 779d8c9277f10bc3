/*
 * Records each register and unregister call in order. When the matching fail flag is set, a call
 * answers with a fixed message; otherwise it moves current to enabled or notRegistered, which
 * status() then reports.
 */
#pragma once

#include "services/LoginItemService.h"

#include <vector>

// A login item whose registration the test can make fail; it records every call that reached it.
class FakeLoginItemService final : public LoginItemService {
public:
    enum class Call { registerItem, unregisterItem };

    LoginItemStatus status() const override { return current; }
    Status<QString> registerItem() override
    {
        calls.push_back(Call::registerItem);
        // A refused call leaves current unchanged, so status() still shows the state from before
        // the call.
        if (failRegister)
            return QStringLiteral("refused");
        current = LoginItemStatus::enabled;
        return Success {};
    }
    Status<QString> unregisterItem() override
    {
        calls.push_back(Call::unregisterItem);
        if (failUnregister)
            return QStringLiteral("refused");
        current = LoginItemStatus::notRegistered;
        return Success {};
    }

    LoginItemStatus current { LoginItemStatus::notRegistered };
    bool failRegister { false };
    bool failUnregister { false };
    std::vector<Call> calls;
};
