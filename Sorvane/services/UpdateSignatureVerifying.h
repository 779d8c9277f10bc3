#pragma once

#include <QByteArray>
#include <QString>

// Checks a detached Ed25519 signature over a whole file. The real implementation is
// SodiumSignatureVerifier (Sorvane/platform/, libsodium).
class UpdateSignatureVerifying {
public:
    virtual ~UpdateSignatureVerifying() = default;

    // True only when `signature` (64 bytes) is valid for the complete contents of the file at `path`
    // under `publicKey` (32 bytes). Any read error gives false.
    virtual bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey) const = 0;
};
