/*
 * Checks untrusted application identifiers one character at a time against ASCII letters, digits,
 * dot, underscore and hyphen, and passes an optional through only when it passes that check.
 */
#include "sensing/BundleIdentifier.h"

bool BundleIdentifier::isAcceptable(QStringView identifier)
{
    // An empty identifier is rejected, so accepted() never yields an empty string.
    if (identifier.isEmpty())
        return false;
    for (QChar c : identifier) {
        char16_t u = c.unicode();
        bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.'
            || u == '_' || u == '-';
        if (!allowed)
            return false;
    }
    return true;
}

std::optional<QString> BundleIdentifier::accepted(const std::optional<QString>& identifier)
{
    if (identifier && isAcceptable(*identifier))
        return identifier;
    return std::nullopt;
}
