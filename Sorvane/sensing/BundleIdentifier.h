#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Application identifiers come from other programs (window properties, desktop files, recorded
// traces) and are untrusted. Only [A-Za-z0-9._-] is accepted; anything else is treated as no
// identifier at all. An identifier is a key for lookups, never part of a path.
struct BundleIdentifier {
    static bool isAcceptable(QStringView identifier);
    // The identifier when it is acceptable, otherwise none.
    static std::optional<QString> accepted(const std::optional<QString>& identifier);
};
