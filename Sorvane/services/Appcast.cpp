/*
 * Validates an update feed with a streaming XML reader and picks the newest release it offers.
 * parse walks rss, then channel, then each item through parseItem, and the first error of any kind
 * aborts with no items. newestUpdate compares releases with UpdateVersion, version first and build
 * as the tie-breaker.
 */
#include "services/Appcast.h"

#include "services/UpdateVersion.h"

#include <QXmlStreamReader>

namespace {

using Error = Appcast::Error;

bool isHttpsUrl(const QUrl& url)
{
    // Requires an absolute https address with a host and no user name or password in it.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() && url.userInfo().isEmpty();
}

// Reads the text of the current element; a nested element makes it malformed.
std::optional<QString> elementText(QXmlStreamReader& reader)
{
    // ErrorOnUnexpectedElement sets a reader error on a child element, which callers report as
    // notXml.
    const QString text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (reader.hasError())
        return std::nullopt;
    return text.trimmed();
}

Result<AppcastItem, Error> parseItem(QXmlStreamReader& reader)
{
    AppcastItem item;
    bool hasVersion = false;
    bool hasBuild = false;
    bool hasEnclosure = false;
    bool hasLink = false;
    // Reads the item's children up to its end tag; readNextStartElement also stops on an error,
    // which is checked after the loop.
    while (reader.readNextStartElement()) {
        const auto name = reader.name();
        if (name == QLatin1String("version") || name == QLatin1String("build")) {
            // One branch serves both tags: seen refers to the matching flag, and the text is
            // stored in the matching field.
            bool& seen = name == QLatin1String("version") ? hasVersion : hasBuild;
            const std::optional<QString> text = elementText(reader);
            // The text is read before the duplicate check, so a malformed second tag reports
            // notXml rather than unexpectedStructure.
            if (!text)
                return Error::notXml;
            if (seen)
                return Error::unexpectedStructure;
            // The text is stored as written; UpdateVersion::parse is used only to accept or reject
            // it.
            if (!UpdateVersion::parse(*text))
                return Error::invalidVersion;
            seen = true;
            (name == QLatin1String("version") ? item.version : item.build) = *text;
        } else if (name == QLatin1String("link")) {
            const std::optional<QString> text = elementText(reader);
            if (!text)
                return Error::notXml;
            if (hasLink)
                return Error::unexpectedStructure;
            hasLink = true;
            // StrictMode makes an address with invalid characters invalid instead of repairing it,
            // so isHttpsUrl rejects it.
            item.page = QUrl(*text, QUrl::StrictMode);
            if (!isHttpsUrl(item.page))
                return Error::insecureUrl;
        } else if (name == QLatin1String("enclosure")) {
            if (hasEnclosure)
                return Error::unexpectedStructure;
            hasEnclosure = true;
            const QXmlStreamAttributes attributes = reader.attributes();
            const QString url = attributes.value(QLatin1String("url")).toString();
            const QString length = attributes.value(QLatin1String("length")).toString();
            const QString signature = attributes.value(QLatin1String("signature")).toString();
            // Missing and empty attributes are treated alike, since value() gives an empty view
            // for both.
            if (url.isEmpty() || length.isEmpty() || signature.isEmpty())
                return Error::missingField;
            item.url = QUrl(url, QUrl::StrictMode);
            if (!isHttpsUrl(item.url))
                return Error::insecureUrl;
            bool ok = false;
            item.length = length.toLongLong(&ok);
            // For example, a length of "0", "-5" or "abc" fails, as does anything above 1073741824
            // bytes.
            if (!ok || item.length <= 0 || item.length > Appcast::maximumUpdateBytes)
                return Error::invalidLength;
            const auto decoded
                = QByteArray::fromBase64Encoding(signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            // Decoding must not hit an error, the text must form whole four-character groups, and
            // the result must be exactly 64 bytes.
            if (!decoded || signature.size() % 4 != 0 || decoded.decoded.size() != Appcast::signatureBytes)
                return Error::invalidSignature;
            item.signature = decoded.decoded;
            // Skipping moves the reader past the enclosure's end tag, so the loop continues with
            // the next sibling.
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError())
        return Error::notXml;
    // <link> is the only optional child; an item without it keeps an empty page URL.
    if (!hasVersion || !hasBuild || !hasEnclosure)
        return Error::missingField;
    return item;
}

}

Result<std::vector<AppcastItem>, Appcast::Error> Appcast::parse(const QByteArray& document)
{
    QXmlStreamReader reader(document);
    std::vector<AppcastItem> items;
    bool sawRoot = false;
    bool sawChannel = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Entity declarations are the only way a feed could make the parser do more than read it.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return Error::unexpectedStructure;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // A second top-level element, or a root not named rss, rejects the document.
        if (sawRoot || reader.name() != QLatin1String("rss"))
            return Error::unexpectedStructure;
        sawRoot = true;
        while (reader.readNextStartElement()) {
            // Directly under the root, only a single channel is allowed; any other element rejects
            // the feed.
            if (reader.name() != QLatin1String("channel") || sawChannel)
                return Error::unexpectedStructure;
            sawChannel = true;
            while (reader.readNextStartElement()) {
                // Channel children other than items, such as title, are skipped whole.
                if (reader.name() != QLatin1String("item")) {
                    reader.skipCurrentElement();
                    continue;
                }
                Result<AppcastItem, Error> item = parseItem(reader);
                // The first bad item discards the whole feed, including items already parsed.
                if (!item)
                    return item.error();
                items.push_back(std::move(item).value());
            }
        }
        // Checked inside the loop so that an error from the nested reads is reported before
        // readNext goes on.
        if (reader.hasError())
            return Error::notXml;
    }
    if (reader.hasError())
        return Error::notXml;
    // A document with no elements passes the loop untouched, and this check rejects it.
    if (!sawRoot || !sawChannel)
        return Error::unexpectedStructure;
    // The list may be empty: a channel with no items is a valid feed.
    return items;
}

std::optional<AppcastItem> Appcast::newestUpdate(
    const std::vector<AppcastItem>& items, const QString& currentVersion, const QString& currentBuild)
{
    // The test is strictly greater, so an item equal to the running version and build is not an
    // update.
    const auto isNewer = [](const AppcastItem& item, const QString& version, const QString& build) {
        const int byVersion = UpdateVersion::compare(item.version, version);
        return byVersion > 0 || (byVersion == 0 && UpdateVersion::compare(item.build, build) > 0);
    };
    std::optional<AppcastItem> newest;
    for (const AppcastItem& item : items) {
        if (!isNewer(item, currentVersion, currentBuild))
            continue;
        // Each candidate is compared with the best so far, so feed order does not matter; of two
        // equal items the first is kept.
        if (!newest || isNewer(item, newest->version, newest->build))
            newest = item;
    }
    return newest;
}
