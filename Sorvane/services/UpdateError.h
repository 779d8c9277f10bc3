#pragma once

#include <QString>

// Why an update check or download failed. The text is for the user; it never holds an address.
enum class UpdateError {
    insecureAddress, // not https, or redirected away from it
    network,
    tooLarge, // more data than the feed's limit or the announced length
    malformedFeed,
    sizeMismatch,
    badSignature,
    fileSystem,
};

QString updateErrorText(UpdateError error);
