#pragma once

#include "engines/SessionTimings.h"
#include "model/AppCategory.h"
#include "model/Date.h"
#include "model/FocusSessionState.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

class AppCategorySource;

// Decides whether the application in front counts as work, and in which category, while tolerating
// short excursions to other applications. Identifiers are compared exactly (case-sensitive); they are
// expected to be acceptable identifiers (see BundleIdentifier).
class SmartWorkClassifier {
public:
    // An excursion away from work applications keeps the last work category this long.
    static constexpr double excursionGraceSeconds = 180;
    static constexpr QStringView webAppPrefix = u"com.google.Chrome.app.";

    // The category source must outlive the classifier.
    explicit SmartWorkClassifier(const AppCategorySource& categories);
    SmartWorkClassifier();

    // None means "not work". Moves the excursion state; `now` times the excursion.
    std::optional<AppCategory> classify(const std::optional<QString>& bundleID, FocusSessionState sessionState,
        const QSet<QString>& disabled, const QSet<QString>& monitored, Date now);

    std::optional<Date> excursionStartedAt() const { return m_excursionStartedAt; }
    const std::optional<QString>& lastPrimaryBundleID() const { return m_lastPrimaryBundleID; }

    // Folds an auxiliary bundle ("com.microsoft.VSCode.helper") onto the known application it belongs to.
    static QString normalizedBundleID(const QString& bundleID);
    // True when a switch between the two applications is not a meaningful switch.
    static bool isSameWorkContext(const std::optional<QString>& from, const std::optional<QString>& to);
    static bool isWorkApp(const QString& bundleID, const AppCategorySource& categories);
    static std::optional<AppCategory> knownCategory(const QString& bundleID);
    static std::optional<QString> appStoreCategory(const QString& bundleID, const AppCategorySource& categories);
    // Looks at the identifier as given, not normalized.
    static SessionTimings sessionTimings(const std::optional<QString>& bundleID);

    // A browser, or an application installed from a browser.
    static bool isWebApp(const QString& bundleID);
    // File browser, settings, viewer, calculator, system monitor and this application: they neither
    // extend nor break a work stretch.
    static bool isUtilityApp(const QString& bundleID);
    static bool isNonWorkApp(const QString& bundleID);

    static const QHash<QString, AppCategory>& knownWorkApps();
    static const QSet<QString>& browserBundleIDs();
    static const QSet<QString>& nonWorkBundleIDs();
    static const QSet<QString>& utilityBundleIDs();
    static const QSet<QString>& workAppStoreCategories();
    static const QSet<QString>& leisureAppStoreCategories();

private:
    std::optional<AppCategory> continueExcursion(Date now);
    void markPrimary(const QString& bundleID);

    const AppCategorySource* m_categories { nullptr };
    std::optional<Date> m_excursionStartedAt;
    std::optional<QString> m_lastPrimaryBundleID;
};
