/*
 * Checks a detached Ed25519 signature of a whole file against a public key with libsodium, reading
 * the file through a read-only memory map.
 */
#include "platform/SodiumSignatureVerifier.h"

#include <QFile>
#include <sodium.h>

bool SodiumSignatureVerifier::verifyFile(
    const QString& path, const QByteArray& signature, const QByteArray& publicKey) const
{
    // A signature or key of the wrong size is rejected before libsodium sees it.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    if (sodium_init() < 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const auto* signatureBytes = reinterpret_cast<const unsigned char*>(signature.constData());
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(publicKey.constData());
    // A zero-size file is verified as the empty message without mapping it.
    if (size == 0)
        return crypto_sign_verify_detached(signatureBytes, nullptr, 0, keyBytes) == 0;
    const uchar* contents = file.map(0, size);
    if (!contents)
        return false;
    const bool valid
        = crypto_sign_verify_detached(signatureBytes, contents, static_cast<unsigned long long>(size), keyBytes) == 0;
    file.unmap(const_cast<uchar*>(contents));
    return valid;
}
