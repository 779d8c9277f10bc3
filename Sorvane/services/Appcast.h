#pragma once

#include "model/Result.h"
#include "services/AppcastItem.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The update feed: a small RSS document served over https.
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <rss version="2.0">
//     <channel>
//       <title>Sorvane</title>
//       <item>
//         <title>Sorvane 1.2.0</title>
//         <version>1.2.0</version>
//         <build>42</build>
//         <link>https://sorvane.app/download</link>
//         <enclosure url="https://updates.sorvane.app/Sorvane-1.2.0.tar.gz" length="52428800"
//                    type="application/octet-stream" signature="BASE64 OF 64 BYTES"/>
//       </item>
//     </channel>
//   </rss>
//
// Every item needs <version> and <build> (see UpdateVersion) and an <enclosure> with an https url, the
// exact length in bytes (1 .. maximumUpdateBytes) and the Base64 Ed25519 signature of the whole file
// made with the update-signing key. <link> is optional and must be https. Elements and attributes
// not named here are ignored. A feed with any malformed item, a document type declaration, or
// anything but one <rss> root with one <channel> is rejected as a whole. No items means no update.
class Appcast {
public:
    enum class Error {
        notXml,
        unexpectedStructure,
        missingField,
        invalidVersion,
        insecureUrl,
        invalidLength,
        invalidSignature,
    };

    static constexpr qint64 maximumUpdateBytes = qint64 { 1 } << 30;
    static constexpr int signatureBytes = 64;

    static Result<std::vector<AppcastItem>, Error> parse(const QByteArray& document);

    // The newest item whose version, or same version and build, is above the running one; none when
    // nothing is newer.
    static std::optional<AppcastItem> newestUpdate(
        const std::vector<AppcastItem>& items, const QString& currentVersion, const QString& currentBuild);
};
