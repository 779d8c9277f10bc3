/*
 * Tests the update side: whether a feed address and key count as configured, how version strings
 * are ordered, how an appcast feed is parsed, and how the newest update is chosen. The helpers
 * feed, item and goodEnclosure build RSS text from fragments, so each case changes just one part
 * of an otherwise valid feed. Tables pair each input with its expected result, and SCOPED_TRACE
 * names the failing row.
 */
#include "services/Appcast.h"
#include "services/UpdateConfiguration.h"
#include "services/UpdateVersion.h"
#include "services/UpdaterService.h"

#include <gtest/gtest.h>

namespace {

// Base64 of 32 bytes, the key size that isConfigured accepts.
const QString goodKey = QString::fromLatin1(QByteArray(32, '\x5a').toBase64());

struct ConfigurationCase {
    const char* name;
    QString feedUrl;
    QString key;
    bool configured;
};

// A configuration needs a valid absolute https URL and a key that is padded base64 decoding to
// exactly 32 bytes; keys of 31 or 33 bytes, non-base64 text, a missing "=" and the placeholder
// text in any case are all refused.
TEST(UpdateConfiguration, needsAnHttpsFeedAndA32ByteKeyWithoutPlaceholder)
{
    const ConfigurationCase cases[] = {
        { "good", QStringLiteral("https://updates.sorvane.app/appcast.xml"), goodKey, true },
        { "not a url", QStringLiteral("https://exa mple.com/feed"), goodKey, false },
        { "empty url", QString(), goodKey, false },
        { "relative url", QStringLiteral("/appcast.xml"), goodKey, false },
        { "plain http", QStringLiteral("http://updates.sorvane.app/appcast.xml"), goodKey, false },
        { "empty key", QStringLiteral("https://updates.sorvane.app/a.xml"), QString(), false },
        { "31 bytes", QStringLiteral("https://updates.sorvane.app/a.xml"),
            QString::fromLatin1(QByteArray(31, 'a').toBase64()), false },
        { "33 bytes", QStringLiteral("https://updates.sorvane.app/a.xml"),
            QString::fromLatin1(QByteArray(33, 'a').toBase64()), false },
        { "not base64", QStringLiteral("https://updates.sorvane.app/a.xml"), QString(44, QLatin1Char('!')), false },
        { "missing padding", QStringLiteral("https://updates.sorvane.app/a.xml"), goodKey.chopped(1), false },
        { "build placeholder", QStringLiteral("https://updates.sorvane.app/a.xml"),
            QStringLiteral("REPLACE_WITH_BASE64_ED25519_PUBLIC_KEY"), false },
        // Decodes to 32 bytes, but still names the placeholder in mixed case.
        { "placeholder in mixed case", QStringLiteral("https://updates.sorvane.app/a.xml"),
            QStringLiteral("rEpLaCe_WiTh") + goodKey.mid(12), false },
    };
    for (const ConfigurationCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateConfiguration::isConfigured(c.feedUrl, c.key), c.configured);
    }
    // The decoded key is the raw 32 bytes that were encoded.
    EXPECT_EQ(UpdateConfiguration::decodedPublicKey(goodKey), QByteArray(32, '\x5a'));
}

TEST(UpdateConfiguration, thisBuildKeepsUpdatesOffUntilAKeyIsSet)
{
    // The default build carries the placeholder key.
    const UpdateConfiguration build = UpdateConfiguration::fromBuild();
    // The check applies only while the build still carries the placeholder; with a real key it is
    // skipped.
    if (build.publicKey.contains(QLatin1String("REPLACE_WITH"))) {
        EXPECT_FALSE(build.isConfigured());
        EXPECT_FALSE(UpdaterService::isUpdateFeedConfigured());
    }
    EXPECT_TRUE(build.downloadFolder.endsWith(QLatin1String("/com.sorvane.app/updates")));
}

// compare is checked in both directions, so swapping the arguments must flip the sign. Missing
// components count as zero ("1.2" equals "1.2.0"), numbers compare as numbers ("1.10" above
// "1.2"), and a pre-release sits below its release. Pre-release parts compare one by one: numbers
// by value ("007" equals "7"), numbers below words, and a shorter list below a longer one it
// begins.
TEST(UpdateVersion, ordersNumericallyWithPreReleasesBelowTheirRelease)
{
    struct Case {
        const char* a;
        const char* b;
        int order; // sign of compare(a, b)
    };
    const Case cases[] = {
        { "1.0.0", "1.0.0", 0 },
        { "1.2", "1.2.0", 0 },
        { "1.2.0", "1.10.0", -1 },
        { "2.0", "1.99.99", 1 },
        { "1.0.1", "1.0", 1 },
        { "10", "9", 1 },
        { "1.2.0-beta", "1.2.0", -1 },
        { "1.2.0-rc.1", "1.1.9", 1 },
        { "1.2.0-alpha", "1.2.0-beta", -1 },
        { "1.2.0-beta", "1.2.0-beta.2", -1 },
        { "1.2.0-beta.2", "1.2.0-beta.10", -1 },
        { "1.2.0-beta.10", "1.2.0-rc.1", -1 },
        { "1.2.0-1", "1.2.0-alpha", -1 },
        { "1.2.0-007", "1.2.0-7", 0 },
        // Text that does not parse ranks below every version.
        { "v1.2", "0.0.1", -1 },
        { "", "0", -1 },
        { "junk", "junk", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int order = UpdateVersion::compare(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // (order > 0) - (order < 0) turns any result into -1, 0 or 1; for example -7 gives 0 - 1 =
        // -1.
        EXPECT_EQ((order > 0) - (order < 0), c.order);
        const int reverse = UpdateVersion::compare(QString::fromLatin1(c.b), QString::fromLatin1(c.a));
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.order);
    }
    // parse refuses a leading "v" or space, empty components, a trailing dash, build metadata
    // after "+" and a negative-looking component.
    for (const char* invalid : { "", "v1", "1.", ".1", "1..2", "1.2-", "1.2+build", " 1.2", "1.2-beta..1", "1.-2" })
        EXPECT_FALSE(UpdateVersion::parse(QString::fromLatin1(invalid))) << invalid;
}

// Base64 of 64 bytes, the length the parser accepts for a signature; 63 bytes is refused.
QByteArray signature64()
{
    return QByteArray(64, '\x11').toBase64();
}

QByteArray feed(const QByteArray& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel><title>Sorvane</title>" + items
        + "</channel></rss>";
}

// The optional extra element goes after the build and before the enclosure, which is written as a
// self-closing element.
QByteArray item(const QByteArray& version, const QByteArray& build, const QByteArray& enclosureAttributes,
    const QByteArray& extra = {})
{
    return "<item><title>Sorvane " + version + "</title><version>" + version + "</version><build>" + build + "</build>"
        + extra + "<enclosure " + enclosureAttributes + "/></item>";
}

QByteArray goodEnclosure(const QByteArray& file = "Sorvane-1.2.0.tar.gz")
{
    return "url=\"https://updates.sorvane.app/" + file
        + "\" length=\"1234\" type=\"application/octet-stream\" signature=\"" + signature64() + "\"";
}

// Two items are read in order, an unknown element between them is ignored, the link becomes the
// page, and the base64 signature is decoded to its raw 64 bytes; an item without a link has an
// invalid page.
TEST(Appcast, readsEveryItemOfAWellFormedFeed)
{
    const auto items
        = Appcast::parse(feed(item("1.2.0", "42", goodEnclosure(), "<link>https://sorvane.app/download</link>")
            + "<unknown>ignored</unknown>" + item("1.1.0", "40", goodEnclosure("Sorvane-1.1.0.tar.gz"))));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    const AppcastItem& first = items->front();
    EXPECT_EQ(first.version, QStringLiteral("1.2.0"));
    EXPECT_EQ(first.build, QStringLiteral("42"));
    EXPECT_EQ(first.url, QUrl(QStringLiteral("https://updates.sorvane.app/Sorvane-1.2.0.tar.gz")));
    EXPECT_EQ(first.length, 1234);
    EXPECT_EQ(first.signature, QByteArray(64, '\x11'));
    EXPECT_EQ(first.page, QUrl(QStringLiteral("https://sorvane.app/download")));
    EXPECT_FALSE(items->back().page.isValid());

    // A channel with no items parses to an empty list, not an error.
    const auto empty = Appcast::parse(feed({}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(Appcast, rejectsAnyMalformedFeed)
{
    using Error = Appcast::Error;
    struct Case {
        const char* name;
        QByteArray document;
        Error error;
    };
    const QByteArray sig = signature64();
    const Case cases[] = {
        { "not xml", "this is not a feed", Error::notXml },
        { "truncated", feed(item("1.2.0", "42", goodEnclosure())).chopped(12), Error::notXml },
        { "wrong root", "<feed><channel/></feed>", Error::unexpectedStructure },
        { "no channel", "<rss version=\"2.0\"></rss>", Error::unexpectedStructure },
        { "two channels", "<rss><channel/><channel/></rss>", Error::unexpectedStructure },
        { "doctype", "<!DOCTYPE rss [<!ENTITY x \"y\">]><rss><channel/></rss>", Error::unexpectedStructure },
        { "missing signature", feed(item("1.2.0", "42", "url=\"https://u.sorvane.app/a\" length=\"10\"")),
            Error::missingField },
        { "short signature",
            feed(item("1.2.0", "42",
                "url=\"https://u.sorvane.app/a\" length=\"10\" signature=\"" + QByteArray(63, 'x').toBase64() + "\"")),
            Error::invalidSignature },
        { "signature not base64",
            feed(item("1.2.0", "42", "url=\"https://u.sorvane.app/a\" length=\"10\" signature=\"%%%%\"")),
            Error::invalidSignature },
        { "http download",
            feed(item("1.2.0", "42", "url=\"http://u.sorvane.app/a\" length=\"10\" signature=\"" + sig + "\"")),
            Error::insecureUrl },
        { "http page", feed(item("1.2.0", "42", goodEnclosure(), "<link>http://sorvane.app</link>")),
            Error::insecureUrl },
        { "zero length",
            feed(item("1.2.0", "42", "url=\"https://u.sorvane.app/a\" length=\"0\" signature=\"" + sig + "\"")),
            Error::invalidLength },
        { "length not a number",
            feed(item("1.2.0", "42", "url=\"https://u.sorvane.app/a\" length=\"12kb\" signature=\"" + sig + "\"")),
            Error::invalidLength },
        { "bad version", feed(item("1.2.0/../x", "42", goodEnclosure())), Error::invalidVersion },
        { "missing build", feed("<item><version>1.2.0</version><enclosure " + goodEnclosure() + "/></item>"),
            Error::missingField },
        { "no enclosure", feed("<item><version>1.2.0</version><build>4</build></item>"), Error::missingField },
        { "two enclosures", feed(item("1.2.0", "42", goodEnclosure(), "<enclosure " + goodEnclosure() + "/>")),
            Error::unexpectedStructure },
        { "nested element in version", feed(item("1.2.0<b>x</b>", "42", goodEnclosure())), Error::notXml },
        // One bad item spoils the feed, even after a good one.
        { "good then bad", feed(item("1.2.0", "42", goodEnclosure()) + item("1.3", "x y", goodEnclosure())),
            Error::invalidVersion },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Appcast::parse(c.document);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
    }
}

// newestUpdate picks the highest version above the running one, and within the same version a
// higher build than the running build.
TEST(Appcast, newestUpdateIsTheHighestVersionAboveTheRunningOne)
{
    const auto make = [](const char* version, const char* build) {
        AppcastItem item;
        item.version = QString::fromLatin1(version);
        item.build = QString::fromLatin1(build);
        return item;
    };
    const std::vector<AppcastItem> items
        = { make("1.1.0", "10"), make("1.3.0-beta.1", "14"), make("1.2.0", "12"), make("1.2.0", "13") };
    const QString current = QStringLiteral("1.2.0");

    // The pre-release wins because it is above 1.2.0; pre-releases are not filtered out.
    EXPECT_EQ(Appcast::newestUpdate(items, QStringLiteral("1.0.0"), QStringLiteral("1"))->version,
        QStringLiteral("1.3.0-beta.1"));
    // Same version, newer build.
    const auto rebuilt
        = Appcast::newestUpdate({ make("1.2.0", "12"), make("1.2.0", "13") }, current, QStringLiteral("12"));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->build, QStringLiteral("13"));
    EXPECT_FALSE(Appcast::newestUpdate({ make("1.2.0", "13") }, current, QStringLiteral("13")));
    // A lower version loses even with a higher build, so the version decides first and the build
    // only breaks ties.
    EXPECT_FALSE(Appcast::newestUpdate({ make("1.1.9", "99") }, current, QStringLiteral("13")));
    // An empty list yields no update.
    EXPECT_FALSE(Appcast::newestUpdate({}, current, QStringLiteral("13")));
}

}
