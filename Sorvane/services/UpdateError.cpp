/*
 * Maps each UpdateError to a sentence shown to the user. Every case hands L10n::text a key and an
 * English text, and none of the texts include an address.
 */
#include "services/UpdateError.h"

#include "model/L10n.h"

QString updateErrorText(UpdateError error)
{
    // The switch lists every enumerator and has no default, so a new enumerator without a case can
    // be flagged by compiler warnings.
    switch (error) {
    case UpdateError::insecureAddress:
        return L10n::text("update.error.insecure", "The update server did not use a secure connection.");
    case UpdateError::network:
        return L10n::text("update.error.network", "The update server could not be reached.");
    case UpdateError::tooLarge:
        return L10n::text("update.error.too_large", "The update server sent more data than expected.");
    case UpdateError::malformedFeed:
        return L10n::text("update.error.malformed", "The update information could not be read.");
    case UpdateError::sizeMismatch:
        return L10n::text("update.error.size", "The downloaded update is incomplete.");
    case UpdateError::badSignature:
        return L10n::text(
            "update.error.signature", "The downloaded update is not signed by the Sorvane developers and was deleted.");
    case UpdateError::fileSystem:
        return L10n::text("update.error.file", "The update could not be saved.");
    }
    // Reached only for a value outside the enumerators, for example an int cast to UpdateError. It
    // gives an empty text.
    return {};
}
