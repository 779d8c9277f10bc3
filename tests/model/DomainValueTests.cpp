/*
 * Tests the domain value types: JSON reading and writing of monitored-app lists, the built-in
 * default app list, and equality and hashing of apps, recovery prompts, load snapshots and
 * activity snapshots. All reading goes through MonitoredApp::decodeList on a whole JSON array, so
 * single objects are wrapped in a one-element array and every error path begins at "[0]". A
 * failure is checked by its error kind and by a coding path of the form "[index].member". Tests
 * are table-driven, and SCOPED_TRACE labels each row so a failing message names the case.
 */
#include "model/ActivitySnapshot.h"
#include "model/CognitiveLoadSnapshot.h"
#include "model/MonitoredApp.h"
#include "model/PromptAppUsage.h"
#include "model/RecoveryPrompt.h"
#include "support/DomainPrinters.h"
#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

// Expected result for several rows below; "no category" and "null category" both decode to it, so
// an absent or null category must come back as deepWork.
const MonitoredApp vsCode { "com.microsoft.VSCode", "VS Code", "com.microsoft.VSCode", true, AppCategory::deepWork };

// decodeList accepts only an array (a bare object is a typeMismatch), so each single object under
// test is wrapped before decoding.
QByteArray listOf(const QByteArray& object)
{
    return "[" + object + "]";
}

}

TEST(MonitoredAppJsonTest, DecodesOneObject)
{
    struct Case {
        const char* label;
        QByteArray json;
        MonitoredApp expected;
    };
    // Disabled and in the design category, so both values that differ from the defaults are
    // checked.
    const MonitoredApp figma { "com.figma.Desktop", "Figma", "com.figma.Desktop", false, AppCategory::design };
    const Case cases[] = {
        { "all members",
            R"({"id":"com.figma.Desktop","name":"Figma","bundleIdentifier":"com.figma.Desktop",)"
            R"("isEnabled":false,"category":"design"})",
            figma },
        { "members in another order",
            R"({"category":"design","isEnabled":false,"bundleIdentifier":"com.figma.Desktop","name":"Figma",)"
            R"("id":"com.figma.Desktop"})",
            figma },
        { "no category",
            R"({"id":"com.microsoft.VSCode","name":"VS Code","bundleIdentifier":"com.microsoft.VSCode",)"
            R"("isEnabled":true})",
            vsCode },
        { "null category",
            R"({"id":"com.microsoft.VSCode","name":"VS Code","bundleIdentifier":"com.microsoft.VSCode",)"
            R"("isEnabled":true,"category":null})",
            vsCode },
        { "unknown member",
            R"({"id":"com.microsoft.VSCode","name":"VS Code","bundleIdentifier":"com.microsoft.VSCode",)"
            R"("isEnabled":true,"category":"deepWork","iconPath":"/tmp/x.png"})",
            vsCode },
        // Nothing ties id to bundleIdentifier when reading; entries made elsewhere are kept as they are.
        { "id differs from bundle identifier", R"({"id":"x","name":"","bundleIdentifier":"y","isEnabled":true})",
            MonitoredApp { "x", "", "y", true, AppCategory::deepWork } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The result converts to true on success and dereferences to the list; on failure error()
        // carries the kind, the coding path and a debugDescription, which is printed here so a
        // failing row shows why.
        const auto decoded = MonitoredApp::decodeList(listOf(c.json));
        ASSERT_TRUE(decoded) << decoded.error().debugDescription.toStdString();
        ASSERT_EQ(decoded->size(), 1);
        EXPECT_EQ(decoded->first(), c.expected);
    }
}

TEST(MonitoredAppJsonTest, RejectsAnObjectThatBreaksTheForm)
{
    using Kind = DecodingError::Kind;
    struct Case {
        QByteArray json;
        Kind kind;
        const char* path;
    };
    // Category names are case-sensitive and exact, so "Design" and "deep_work" are dataCorrupted.
    // A wrong JSON type is typeMismatch and is not coerced (1 or "true" for isEnabled), a missing
    // key is keyNotFound, and an explicit null in a required member is valueNotFound. A null
    // category is accepted above, but a null name is not.
    const Case cases[] = {
        { R"({"id":"a","name":"A","bundleIdentifier":"a","isEnabled":true,"category":"Design"})", Kind::dataCorrupted,
            "[0].category" },
        { R"({"id":"a","name":"A","bundleIdentifier":"a","isEnabled":true,"category":"deep_work"})",
            Kind::dataCorrupted, "[0].category" },
        { R"({"id":"a","name":"A","bundleIdentifier":"a","isEnabled":true,"category":2})", Kind::typeMismatch,
            "[0].category" },
        { R"({"id":"a","name":"A","bundleIdentifier":"a"})", Kind::keyNotFound, "[0].isEnabled" },
        { R"({"id":"a","name":"A","bundleIdentifier":"a","isEnabled":1})", Kind::typeMismatch, "[0].isEnabled" },
        { R"({"id":"a","name":"A","bundleIdentifier":"a","isEnabled":"true"})", Kind::typeMismatch, "[0].isEnabled" },
        { R"({"id":5,"name":"A","bundleIdentifier":"a","isEnabled":true})", Kind::typeMismatch, "[0].id" },
        { R"({"id":"a","name":null,"bundleIdentifier":"a","isEnabled":true})", Kind::valueNotFound, "[0].name" },
        { R"({"id":"a","name":"A","isEnabled":true})", Kind::keyNotFound, "[0].bundleIdentifier" },
        { R"({"id":"a","name":["A"],"bundleIdentifier":"a","isEnabled":true})", Kind::typeMismatch, "[0].name" },
        { R"("com.microsoft.VSCode")", Kind::typeMismatch, "[0]" },
        { R"(null)", Kind::valueNotFound, "[0]" },
        { R"({})", Kind::keyNotFound, "[0].id" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const auto decoded = MonitoredApp::decodeList(listOf(c.json));
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        // When the element itself is wrong ("com.microsoft.VSCode" or null) the path is just "[0]"
        // with no member.
        EXPECT_EQ(decoded.error().codingPath, QString::fromLatin1(c.path));
        EXPECT_FALSE(decoded.error().debugDescription.isEmpty());
    }
}

// One bad element fails the whole list; no partial list is ever returned.
TEST(MonitoredAppJsonTest, ListDecodingIsAllOrNothing)
{
    using Kind = DecodingError::Kind;
    // A valid two-element encoding, used as the base for the truncated and trailing-garbage rows.
    const QByteArray valid = MonitoredApp::encodeList({ vsCode, vsCode });
    ASSERT_TRUE(MonitoredApp::decodeList(valid));

    struct Case {
        const char* label;
        QByteArray json;
        Kind kind;
    };
    // Empty or blank bytes are an error rather than an empty list; only "[]" decodes to no apps. A
    // run of 100000 '[' characters must be reported as dataCorrupted.
    const Case cases[] = {
        { "empty bytes", "", Kind::dataCorrupted },
        { "blank", "   ", Kind::dataCorrupted },
        { "truncated", valid.left(valid.size() - 3), Kind::dataCorrupted },
        { "trailing garbage", valid + "x", Kind::dataCorrupted },
        { "not UTF-8", "[\"\xff\xfe\"]", Kind::dataCorrupted },
        { "object instead of array", QJsonDocument(vsCode.toJson()).toJson(), Kind::typeMismatch },
        { "second element invalid",
            R"([{"id":"a","name":"A","bundleIdentifier":"a","isEnabled":true},)"
            R"({"id":"b","name":"B","bundleIdentifier":"b","isEnabled":"yes"},)"
            R"({"id":"c","name":"C","bundleIdentifier":"c","isEnabled":true}])",
            Kind::typeMismatch },
        { "deeply nested", QByteArray(100000, '['), Kind::dataCorrupted },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto decoded = MonitoredApp::decodeList(c.json);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
    }
    // cases[6] is the "second element invalid" row: the path names index 1, the element that
    // failed, even though the third element is fine.
    EXPECT_EQ(MonitoredApp::decodeList(cases[6].json).error().codingPath, QStringLiteral("[1].isEnabled"));

    const auto empty = MonitoredApp::decodeList("[]");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(MonitoredAppJsonTest, EncodesFiveMembersCompactly)
{
    // The quotes and the accented letter check that escaping on write and unescaping on read bring
    // the name back unchanged.
    const MonitoredApp zoom { "us.zoom.xos", "Zoom \"Work\" \u00e9", "us.zoom.xos", false, AppCategory::meeting };
    const QByteArray encoded = MonitoredApp::encodeList({ zoom });
    // Compact output: no line breaks and no space after the colon.
    EXPECT_FALSE(encoded.contains('\n'));
    EXPECT_FALSE(encoded.contains(": "));

    const QJsonArray array = QJsonDocument::fromJson(encoded).array();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject object = array.first().toObject();
    // Exactly the five members, with category written as its lowercase name, for example
    // "meeting".
    EXPECT_EQ(object.size(), 5);
    EXPECT_EQ(object.value("id"), QJsonValue("us.zoom.xos"));
    EXPECT_EQ(object.value("name").toString(), zoom.name);
    EXPECT_EQ(object.value("bundleIdentifier"), QJsonValue("us.zoom.xos"));
    EXPECT_EQ(object.value("isEnabled"), QJsonValue(false));
    EXPECT_EQ(object.value("category"), QJsonValue("meeting"));

    // A member the program does not know survives reading but not the next write.
    QJsonObject withExtra = object;
    withExtra.insert("iconPath", "/tmp/icon.png");
    const auto decoded = MonitoredApp::decodeList(QJsonDocument(QJsonArray { withExtra }).toJson());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->first(), zoom);
    // Re-encoding the decoded value gives the same bytes as before the extra member was added, so
    // iconPath is dropped.
    EXPECT_EQ(MonitoredApp::encodeList(*decoded), encoded);

    // An empty list writes as the two bytes "[]", which decodes back to an empty list.
    EXPECT_EQ(MonitoredApp::encodeList({}), QByteArray("[]"));
}

TEST(MonitoredAppTest, DefaultAppsAreTheNineteenBuiltInWorkApps)
{
    const QList<MonitoredApp>& apps = MonitoredApp::defaultApps();
    ASSERT_EQ(apps.size(), 19);
    // Both calls return the same object, so the list is built once and later calls reuse it.
    EXPECT_EQ(&apps, &MonitoredApp::defaultApps());

    const QStringList expectedOrder = { "com.todesktop.230313mzl4w4u92", "com.microsoft.VSCode", "com.codeium.windsurf",
        "com.apple.dt.Xcode", "com.figma.Desktop", "com.bohemiancoding.sketch3", "com.framerjs.Framer", "notion.id",
        "md.obsidian", "com.ulyssesapp.mac", "com.tinyspeck.slackmacgap", "com.microsoft.teams2",
        "com.anthropic.claudefordesktop", "com.google.Chrome", "com.apple.Safari", "company.thebrowser.Browser",
        "app.zen-browser.zen", "us.zoom.xos", "com.google.Chrome.app.Default" };
    QSet<QString> identifiers;
    QHash<AppCategory, int> perCategory;
    for (qsizetype i = 0; i < apps.size(); ++i) {
        const MonitoredApp& app = apps[i];
        SCOPED_TRACE(app.name.toStdString());
        // The order is fixed, and for every built-in app id equals bundleIdentifier and the app
        // starts enabled.
        EXPECT_EQ(app.bundleIdentifier, expectedOrder[i]);
        EXPECT_EQ(app.id, app.bundleIdentifier);
        EXPECT_TRUE(app.isEnabled);
        identifiers.insert(app.bundleIdentifier);
        ++perCategory[app.category];
    }
    EXPECT_EQ(identifiers.size(), 19);
    // The category counts add up to all 19 apps: 12 + 3 + 2 + 2.
    EXPECT_EQ(perCategory.value(AppCategory::deepWork), 12);
    EXPECT_EQ(perCategory.value(AppCategory::design), 3);
    EXPECT_EQ(perCategory.value(AppCategory::communication), 2);
    EXPECT_EQ(perCategory.value(AppCategory::meeting), 2);
    EXPECT_EQ(apps[1], vsCode);
    EXPECT_EQ(apps[18],
        (MonitoredApp { "com.google.Chrome.app.Default", "Google Meet", "com.google.Chrome.app.Default", true,
            AppCategory::meeting }));

    // Writing and reading the full default list keeps every field and the order.
    const auto roundTrip = MonitoredApp::decodeList(MonitoredApp::encodeList(apps));
    ASSERT_TRUE(roundTrip);
    EXPECT_EQ(*roundTrip, apps);
}

TEST(MonitoredAppTest, EqualityAndHashingCoverEveryField)
{
    // isEnabled and category each take part in equality, not only the identifiers.
    MonitoredApp disabled = vsCode;
    disabled.isEnabled = false;
    EXPECT_NE(disabled, vsCode);
    MonitoredApp recategorised = vsCode;
    recategorised.category = AppCategory::design;
    EXPECT_NE(recategorised, vsCode);

    const MonitoredApp copy = vsCode;
    // Equal values hash alike under qHash with a seed (11 here) and under std::hash, so both set
    // types can hold apps.
    EXPECT_EQ(qHash(copy, 11), qHash(vsCode, 11));
    EXPECT_EQ(std::hash<MonitoredApp>()(copy), std::hash<MonitoredApp>()(vsCode));

    QSet<MonitoredApp> set { vsCode, copy, disabled, recategorised };
    // Four inserts give three entries because copy equals vsCode.
    EXPECT_EQ(set.size(), 3);
    std::unordered_set<MonitoredApp> stdSet(MonitoredApp::defaultApps().begin(), MonitoredApp::defaultApps().end());
    // All 19 default apps stay distinct in a std::unordered_set.
    EXPECT_EQ(stdSet.size(), 19u);

    // Lists compare element by element, in order.
    EXPECT_NE((QList { vsCode, disabled }), (QList { disabled, vsCode }));
}

TEST(RecoveryPromptTest, EqualityComparesEveryFieldIncludingAnAbsentStatLine)
{
    const QUuid id = QUuid::fromString(QStringLiteral("{6f1c1d7e-3f0a-4c55-9f39-0b5d7a1e2c11}"));
    // Featured apps are compared element by element down to their minutes, and statLine starts out
    // absent.
    const RecoveryPrompt prompt { id, RecoveryTriggerLevel::highPriority, "Time to move", "Stand up.",
        RecoveryType::walk, 600, { PromptAppUsage { "com.microsoft.VSCode", "VS Code", 42 } }, std::nullopt };

    EXPECT_EQ(prompt, RecoveryPrompt(prompt));

    RecoveryPrompt emptyStat = prompt;
    // An empty string is a present statLine, so it differs from nullopt.
    emptyStat.statLine = QString();
    EXPECT_NE(prompt, emptyStat);
    RecoveryPrompt otherStat = prompt;
    otherStat.statLine = QStringLiteral("42 min in VS Code");
    EXPECT_NE(prompt, otherStat);
    EXPECT_NE(emptyStat, otherStat);

    RecoveryPrompt otherLevel = prompt;
    otherLevel.level = RecoveryTriggerLevel::immersive;
    EXPECT_NE(prompt, otherLevel);
    RecoveryPrompt otherDuration = prompt;
    // duration is compared as a floating value, so 600 and 600.5 differ.
    otherDuration.duration = 600.5;
    EXPECT_NE(prompt, otherDuration);
    RecoveryPrompt otherApps = prompt;
    otherApps.featuredApps.first().minutes = 41;
    EXPECT_NE(prompt, otherApps);
    RecoveryPrompt noApps = prompt;
    noApps.featuredApps.clear();
    EXPECT_NE(prompt, noApps);
    RecoveryPrompt otherId = prompt;
    otherId.id = QUuid::createUuid();
    EXPECT_NE(prompt, otherId);
}

TEST(CognitiveLoadSnapshotTest, EqualityIncludesMessageAndRecommendation)
{
    // Fields are the score, the level, an optional recommended recovery and the message; each one
    // takes part in equality, and nullopt differs from any recommendation.
    const CognitiveLoadSnapshot snapshot { 72, CognitiveLoadLevel::fatigued, RecoveryType::stretch, "Loosen up" };
    EXPECT_EQ(
        snapshot, (CognitiveLoadSnapshot { 72, CognitiveLoadLevel::fatigued, RecoveryType::stretch, "Loosen up" }));
    EXPECT_NE(snapshot, (CognitiveLoadSnapshot { 72, CognitiveLoadLevel::fatigued, RecoveryType::stretch, "Loosen" }));
    EXPECT_NE(snapshot, (CognitiveLoadSnapshot { 72, CognitiveLoadLevel::fatigued, std::nullopt, "Loosen up" }));
    EXPECT_NE(snapshot, (CognitiveLoadSnapshot { 72, CognitiveLoadLevel::fatigued, RecoveryType::eyes, "Loosen up" }));
    EXPECT_NE(
        snapshot, (CognitiveLoadSnapshot { 73, CognitiveLoadLevel::fatigued, RecoveryType::stretch, "Loosen up" }));
}

TEST(ActivitySnapshotTest, StartsEmptyAndEveryFieldIsSettable)
{
    // A default snapshot has no foreground app and no work-app duration, isUserActive false and an
    // app switch count of 0.
    ActivitySnapshot snapshot;
    EXPECT_FALSE(snapshot.foregroundBundleID.has_value());
    EXPECT_FALSE(snapshot.workAppForegroundDuration.has_value());
    EXPECT_FALSE(snapshot.isUserActive);
    EXPECT_EQ(snapshot.appSwitchCountLastHour, 0);

    snapshot.foregroundBundleID = QStringLiteral("com.microsoft.VSCode");
    snapshot.workAppForegroundDuration = 125.5;
    snapshot.lastUserInputAt = Date::fromReference(1000);
    EXPECT_EQ(snapshot.foregroundBundleID, QStringLiteral("com.microsoft.VSCode"));
    EXPECT_DOUBLE_EQ(*snapshot.workAppForegroundDuration, 125.5);
}
