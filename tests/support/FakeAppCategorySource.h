#pragma once

#include "engines/AppCategorySource.h"

#include <QHash>

// Application categories by identifier, set by the test; counts the lookups.
class FakeAppCategorySource final : public AppCategorySource {
public:
    QHash<QString, QString> categories;
    mutable int lookups { 0 };

    std::optional<QString> appStoreCategory(const QString& bundleIdentifier) const override
    {
        ++lookups;
        auto it = categories.constFind(bundleIdentifier);
        if (it == categories.constEnd())
            return std::nullopt;
        return *it;
    }
};
