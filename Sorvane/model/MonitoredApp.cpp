/*
 * Encodes monitored apps as JSON objects and arrays and decodes them strictly, reporting the first
 * fault as a DecodingError with a coding path such as "[2].category" instead of returning partial
 * data. decodeList parses the bytes, checks that they form an array and runs fromJson on each
 * element with an index path. fromJson checks that the value is an object and reads each member
 * through helpers that tell missing, null and wrong-type members apart. defaultApps builds the
 * built-in list once, with each id equal to its bundle identifier.
 */
#include "model/MonitoredApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Joins a parent path and a member key with a dot, but at the top level the key stands alone:
// "[0]" with "name" gives "[0].name", while an empty path with "name" gives "name".
QString memberPath(const QString& codingPath, QLatin1String key)
{
    return codingPath.isEmpty() ? QString(key) : codingPath + QLatin1Char('.') + key;
}

// The member must be present and not null; then the caller checks its type.
std::optional<DecodingError> checkPresent(const QJsonValue& value, const QString& path, QLatin1String key)
{
    // QJsonObject::value returns an undefined value for an absent key, which separates a missing
    // member from an explicit null.
    if (value.isUndefined()) {
        return DecodingError { DecodingError::Kind::keyNotFound, path,
            QStringLiteral("No value associated with key \"%1\".").arg(key) };
    }
    if (value.isNull()) {
        return DecodingError { DecodingError::Kind::valueNotFound, path,
            QStringLiteral("Expected %1 value but found null instead.").arg(key) };
    }
    return std::nullopt;
}

// Builds the error text from the expected type name and from RawValueDetail::jsonTypeName of the
// actual value.
DecodingError typeMismatch(const QJsonValue& value, const QString& path, const char* expected)
{
    return DecodingError { DecodingError::Kind::typeMismatch, path,
        QStringLiteral("Expected to decode %1 but found %2 instead.")
            .arg(QLatin1String(expected), RawValueDetail::jsonTypeName(value)) };
}

Result<QString, DecodingError> requiredString(const QJsonObject& object, const QString& codingPath, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    const QString path = memberPath(codingPath, key);
    if (std::optional<DecodingError> missing = checkPresent(value, path, key))
        return *missing;
    // No coercion: a number or a bool in a string member fails with typeMismatch.
    if (!value.isString())
        return typeMismatch(value, path, "String");
    return value.toString();
}

Result<bool, DecodingError> requiredBool(const QJsonObject& object, const QString& codingPath, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    const QString path = memberPath(codingPath, key);
    if (std::optional<DecodingError> missing = checkPresent(value, path, key))
        return *missing;
    // Strict as well: 0, 1, "true" and other non-bool values are rejected.
    if (!value.isBool())
        return typeMismatch(value, path, "Bool");
    return value.toBool();
}

}

QJsonObject MonitoredApp::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), name },
        { QStringLiteral("bundleIdentifier"), bundleIdentifier },
        { QStringLiteral("isEnabled"), isEnabled },
        { QStringLiteral("category"), toJsonValue(category) },
    };
}

Result<MonitoredApp, DecodingError> MonitoredApp::fromJson(const QJsonValue& json, const QString& codingPath)
{
    // A null or undefined input counts as valueNotFound, not keyNotFound.
    if (json.isNull() || json.isUndefined()) {
        return DecodingError { DecodingError::Kind::valueNotFound, codingPath,
            QStringLiteral("Expected MonitoredApp value but found null instead.") };
    }
    if (!json.isObject())
        return typeMismatch(json, codingPath, "Dictionary");
    const QJsonObject object = json.toObject();

    // Members are checked in a fixed order, so the error returned names the first failing member
    // of id, name, bundleIdentifier, isEnabled, then category.
    auto decodedId = requiredString(object, codingPath, QLatin1String("id"));
    if (!decodedId)
        return decodedId.error();
    auto decodedName = requiredString(object, codingPath, QLatin1String("name"));
    if (!decodedName)
        return decodedName.error();
    auto decodedBundleIdentifier = requiredString(object, codingPath, QLatin1String("bundleIdentifier"));
    if (!decodedBundleIdentifier)
        return decodedBundleIdentifier.error();
    const auto decodedIsEnabled = requiredBool(object, codingPath, QLatin1String("isEnabled"));
    if (!decodedIsEnabled)
        return decodedIsEnabled.error();

    // Lists written before categories existed have no such member.
    AppCategory decodedCategory = AppCategory::deepWork;
    const QJsonValue categoryValue = object.value(QLatin1String("category"));
    // Only an absent or null category falls back to deepWork; a present value must decode through
    // fromJsonValue, or its error fails the whole object.
    if (!categoryValue.isUndefined() && !categoryValue.isNull()) {
        const auto category
            = fromJsonValue<AppCategory>(categoryValue, memberPath(codingPath, QLatin1String("category")));
        if (!category)
            return category.error();
        decodedCategory = *category;
    }

    // Fields follow declaration order: id, name, bundleIdentifier, isEnabled, category.
    return MonitoredApp { std::move(decodedId).value(), std::move(decodedName).value(),
        std::move(decodedBundleIdentifier).value(), *decodedIsEnabled, decodedCategory };
}

QByteArray MonitoredApp::encodeList(const QList<MonitoredApp>& apps)
{
    QJsonArray array;
    for (const MonitoredApp& app : apps)
        array.append(app.toJson());
    // Compact output has no whitespace; an empty list encodes as "[]".
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

Result<QList<MonitoredApp>, DecodingError> MonitoredApp::decodeList(const QByteArray& json)
{
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Input that is not JSON fails here as dataCorrupted, with the parser's error text and byte
    // offset.
    if (parseError.error != QJsonParseError::NoError) {
        return DecodingError { DecodingError::Kind::dataCorrupted, {},
            QStringLiteral("The given data was not valid JSON: %1 at offset %2.")
                .arg(parseError.errorString())
                .arg(parseError.offset) };
    }
    // Valid JSON that is not an array, such as a top-level object, fails as typeMismatch with an
    // empty coding path.
    if (!document.isArray()) {
        return DecodingError { DecodingError::Kind::typeMismatch, {},
            QStringLiteral("Expected to decode Array but found %1 instead.")
                .arg(document.isObject() ? QStringLiteral("Dictionary") : QStringLiteral("a scalar")) };
    }

    const QJsonArray array = document.array();
    QList<MonitoredApp> apps;
    apps.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Each element's path is its index, so a bad category in the third element reports
        // "[2].category".
        auto app = fromJson(array.at(i), QStringLiteral("[%1]").arg(i));
        // The first failing element ends decoding, and apps decoded before it are discarded.
        if (!app)
            return app.error();
        apps.append(std::move(app).value());
    }
    return apps;
}

const QList<MonitoredApp>& MonitoredApp::defaultApps()
{
    // An immediately invoked lambda initializes a function-local static, so the list is built once
    // on the first call and later calls return the same reference.
    static const QList<MonitoredApp> apps = [] {
        struct Entry {
            const char* name;
            const char* bundleIdentifier;
            AppCategory category;
        };
        static constexpr Entry entries[] = {
            { "Cursor", "com.todesktop.230313mzl4w4u92", AppCategory::deepWork },
            { "VS Code", "com.microsoft.VSCode", AppCategory::deepWork },
            { "Windsurf", "com.codeium.windsurf", AppCategory::deepWork },
            { "Xcode", "com.apple.dt.Xcode", AppCategory::deepWork },
            { "Figma", "com.figma.Desktop", AppCategory::design },
            { "Sketch", "com.bohemiancoding.sketch3", AppCategory::design },
            { "Framer", "com.framerjs.Framer", AppCategory::design },
            { "Notion", "notion.id", AppCategory::deepWork },
            { "Obsidian", "md.obsidian", AppCategory::deepWork },
            { "Ulysses", "com.ulyssesapp.mac", AppCategory::deepWork },
            { "Slack", "com.tinyspeck.slackmacgap", AppCategory::communication },
            { "Microsoft Teams", "com.microsoft.teams2", AppCategory::communication },
            { "Claude", "com.anthropic.claudefordesktop", AppCategory::deepWork },
            { "Chrome", "com.google.Chrome", AppCategory::deepWork },
            { "Safari", "com.apple.Safari", AppCategory::deepWork },
            { "Arc", "company.thebrowser.Browser", AppCategory::deepWork },
            { "Zen", "app.zen-browser.zen", AppCategory::deepWork },
            { "Zoom", "us.zoom.xos", AppCategory::meeting },
            { "Google Meet", "com.google.Chrome.app.Default", AppCategory::meeting },
        };
        QList<MonitoredApp> list;
        list.reserve(std::size(entries));
        // id and bundleIdentifier are both set from the same identifier, which keeps the rule that
        // lists are searched by id with a bundle identifier in hand; every default starts enabled.
        for (const Entry& entry : entries) {
            const QString bundleIdentifier = QString::fromLatin1(entry.bundleIdentifier);
            list.append(MonitoredApp {
                bundleIdentifier, QString::fromUtf8(entry.name), bundleIdentifier, true, entry.category });
        }
        return list;
    }();
    return apps;
}

size_t qHash(const MonitoredApp& app, size_t seed) noexcept
{
    // Hashes all five fields, matching operator==, so equal apps hash alike.
    return qHashMulti(seed, app.id, app.name, app.bundleIdentifier, app.isEnabled, app.category);
}
