/*
 * Checks that SodiumSignatureVerifier accepts a file only when the whole file, the detached
 * signature and the public key all match. KeyPair makes a fresh libsodium signing key pair and
 * signs whole messages. Each case rewrites the same path, truncating it, before verifying, so no
 * earlier contents remain.
 */
#include "platform/SodiumSignatureVerifier.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

struct KeyPair {
    // The buffers are sized with libsodium's own constants, so crypto_sign_keypair fills them
    // exactly.
    QByteArray publicKey { crypto_sign_PUBLICKEYBYTES, '\0' };
    QByteArray secretKey { crypto_sign_SECRETKEYBYTES, '\0' };

    KeyPair()
    {
        crypto_sign_keypair(
            reinterpret_cast<unsigned char*>(publicKey.data()), reinterpret_cast<unsigned char*>(secretKey.data()));
    }

    QByteArray sign(const QByteArray& message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // A detached signature holds only the signature, not the message; the null pointer skips
        // reporting its length, which is always crypto_sign_BYTES.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
            reinterpret_cast<const unsigned char*>(message.constData()),
            static_cast<unsigned long long>(message.size()),
            reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }
};

QString writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    return path;
}

TEST(SodiumSignatureVerifier, acceptsOnlyTheExactSignedFileUnderItsKey)
{
    // sodium_init returns 0, or 1 when already initialised, and -1 on failure, so any non-negative
    // value lets the test go on.
    ASSERT_GE(sodium_init(), 0);
    TempXdgDirs dirs;
    const KeyPair signer;
    const KeyPair stranger;
    // Large enough that a check over only the first part of the file would pass a flipped last byte.
    QByteArray contents(3 * 1024 * 1024 + 17, '\0');
    // Each byte is its index times 131, keeping the low eight bits; for example index 2 gives 262
    // & 0xff = 6.
    for (qsizetype i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>((i * 131) & 0xff);
    const QByteArray signature = signer.sign(contents);

    QByteArray flippedLast = contents;
    // Flipping the lowest bit of the last byte catches a check that stops before the end of a file
    // larger than 3 MiB.
    flippedLast[flippedLast.size() - 1] = static_cast<char>(flippedLast.back() ^ 0x01);
    QByteArray flippedFirst = contents;
    flippedFirst[0] = static_cast<char>(flippedFirst[0] ^ 0x80);
    QByteArray badSignature = signature;
    badSignature[10] = static_cast<char>(badSignature[10] ^ 0x04);

    struct Case {
        const char* name;
        QByteArray contents;
        QByteArray signature;
        QByteArray publicKey;
        bool valid;
    };
    const Case cases[] = {
        { "good file", contents, signature, signer.publicKey, true },
        { "last byte flipped", flippedLast, signature, signer.publicKey, false },
        { "first byte flipped", flippedFirst, signature, signer.publicKey, false },
        { "wrong key", contents, signature, stranger.publicKey, false },
        { "truncated", contents.chopped(1), signature, signer.publicKey, false },
        { "appended", contents + "x", signature, signer.publicKey, false },
        { "empty file", QByteArray(), signature, signer.publicKey, false },
        { "altered signature", contents, badSignature, signer.publicKey, false },
        { "short signature", contents, signature.chopped(1), signer.publicKey, false },
        { "short key", contents, signature, signer.publicKey.chopped(1), false },
    };
    const SodiumSignatureVerifier verifier;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dirs.root() + QStringLiteral("/update.bin"), c.contents);
        EXPECT_EQ(verifier.verifyFile(path, c.signature, c.publicKey), c.valid);
    }
    // A missing file cannot be verified and yields false.
    EXPECT_FALSE(verifier.verifyFile(dirs.root() + QStringLiteral("/missing"), signature, signer.publicKey));
    // An empty file signed as such is valid: the check covers exactly what is there.
    const QString empty = writeFile(dirs.root() + QStringLiteral("/empty.bin"), QByteArray());
    EXPECT_TRUE(verifier.verifyFile(empty, signer.sign(QByteArray()), signer.publicKey));
}

}
