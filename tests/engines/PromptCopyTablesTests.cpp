/*
 * Checks the default prompt copy tables: the list and order of table keys, the size of each table,
 * the per-variant localization keys, and that every brace token in the text is a known
 * placeholder. A second test switches to a German test table and confirms that localized returns
 * each key's English default wherever no translation exists. A guard restores English so that a
 * failed assertion cannot leave German set for later tests.
 */
#include "engines/PromptCopyTables.h"
#include "model/L10n.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Restores the English locale whatever a test switched to.
struct EnglishLocaleGuard {
    // Runs on scope exit, including the early return taken by a failed ASSERT.
    ~EnglishLocaleGuard() { L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

}

TEST(PromptCopyTablesTest, TablesKeysAndPlaceholdersAreIntact)
{
    const QStringList expectedKeys { "cursor", "vscode", "windsurf", "xcode", "figma", "sketch", "notion", "obsidian",
        "slack", "teams", "zoom", "browser", "deep_work", "design", "communication", "meeting", "generic" };
    // The comparison is on the whole list, so the order matters as well as the set.
    ASSERT_EQ(PromptCopyTables::tableKeys(), expectedKeys);

    int variants = 0;
    int strings = 0;
    int withApp = 0;
    int withMinutes = 0;
    QSet<QString> localizationKeys;
    // Matches a brace pair with no brace inside, so adjacent tokens are checked one at a time.
    const QRegularExpression token(QStringLiteral("\\{[^{}]*\\}"));
    for (const QString& key : expectedKeys) {
        SCOPED_TRACE(key.toStdString());
        const auto& table = PromptCopyTables::defaults(key);
        // Cursor has eight variants and every other table six: 16 × 6 + 8 gives the 104 below.
        EXPECT_EQ(table.size(), key == "cursor" ? 8u : 6u);
        for (std::size_t i = 0; i < table.size(); ++i) {
            // Localization keys number variants from 1 while table indices start at 0.
            const int number = static_cast<int>(i) + 1;
            localizationKeys.insert(PromptCopyTables::titleKey(key, number));
            localizationKeys.insert(PromptCopyTables::bodyKey(key, number));
            for (const QString& text : { table[i].title, table[i].body }) {
                EXPECT_FALSE(text.trimmed().isEmpty()) << number;
                ++strings;
                withApp += text.contains("{app}") ? 1 : 0;
                withMinutes += text.contains("{minutes}") ? 1 : 0;
                for (const auto& match : token.globalMatch(text))
                    EXPECT_TRUE(PromptCopyTables::knownPlaceholders().contains(match.captured())) << text.toStdString();
            }
            ++variants;
        }
    }
    EXPECT_EQ(variants, 104);
    EXPECT_EQ(strings, 208);
    // 208 distinct keys for 208 strings means no two strings share a key.
    EXPECT_EQ(localizationKeys.size(), 208);
    // These count strings, titles and bodies alike, that contain each placeholder.
    EXPECT_EQ(withApp, 93);
    EXPECT_EQ(withMinutes, 61);

    EXPECT_EQ(PromptCopyTables::titleKey("cursor", 1), "prompt.cursor.v1.title");
    EXPECT_EQ(PromptCopyTables::bodyKey("deep_work", 6), "prompt.deep_work.v6.body");
    EXPECT_EQ(PromptCopyTables::defaults("cursor").front().title, "Cursor's been your world for a bit.");
    EXPECT_EQ(
        PromptCopyTables::defaults("generic").at(1).body, "You've been at it for {minutes} min. Worth stepping away.");
    // Tables are looked up by deep_work; the camel-case form is not a table key and yields an
    // empty table.
    EXPECT_TRUE(PromptCopyTables::defaults("deepWork").empty());
}

TEST(PromptCopyTablesTest, EveryKeyFallsBackToItsOwnDefault)
{
    EnglishLocaleGuard guard;
    // The German test table translates exactly one copy text.
    L10n::setLocale(QLocale(QLocale::German, QLocale::Germany));
    for (const QString& key : PromptCopyTables::tableKeys()) {
        SCOPED_TRACE(key.toStdString());
        const auto& english = PromptCopyTables::defaults(key);
        const auto shown = PromptCopyTables::localized(key);
        ASSERT_EQ(shown.size(), english.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Index 1 is the second Xcode variant, whose localization key number is 2.
            const bool translated = key == "xcode" && i == 1;
            EXPECT_EQ(shown[i].title, translated ? QStringLiteral("Lange Sitzung in {app}.") : english[i].title);
            EXPECT_EQ(shown[i].body, english[i].body);
        }
    }

    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Back in English, localized matches the defaults entry for entry.
    EXPECT_EQ(PromptCopyTables::localized("xcode"), PromptCopyTables::defaults("xcode"));
}
