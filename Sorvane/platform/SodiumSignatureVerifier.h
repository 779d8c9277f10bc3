#pragma once

#include "services/UpdateSignatureVerifying.h"

// Ed25519 (libsodium crypto_sign_verify_detached) over the complete file, mapped read-only.
class SodiumSignatureVerifier final : public UpdateSignatureVerifying {
public:
    bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey) const override;
};
