/*
 * Classifies the frontmost application's identifier as work or not and picks its category, while
 * tracking short excursions away from work. Static tables and predicates answer from the
 * identifier alone, after normalizedBundleID folds helper bundles onto a known app. Store
 * categories come from an AppCategorySource, which is asked only about acceptable identifiers.
 * classify is the one stateful call: a recognized work app becomes the last primary app and resets
 * the excursion clock. An unrecognized app during a session starts or continues that clock and
 * borrows the last primary's category until the grace period runs out.
 */
#include "engines/SmartWorkClassifier.h"

#include "engines/AppCategorySource.h"
#include "sensing/BundleIdentifier.h"

// Only the source's address is kept, so the caller must keep the source alive.
SmartWorkClassifier::SmartWorkClassifier(const AppCategorySource& categories)
    : m_categories(&categories)
{
}

// Delegates to the main constructor with AppCategorySource::none() as the source.
SmartWorkClassifier::SmartWorkClassifier()
    : SmartWorkClassifier(AppCategorySource::none())
{
}

const QHash<QString, AppCategory>& SmartWorkClassifier::knownWorkApps()
{
    // Keys are exact, case-sensitive identifiers, built once on first use. One entry also begins
    // with webAppPrefix and is listed here as a meeting app. Because the table is consulted before
    // isWebApp, that app classifies as meeting rather than the deepWork other web apps get.
    static const QHash<QString, AppCategory> table {
        { QStringLiteral("com.todesktop.230313mzl4w4u92"), AppCategory::deepWork },
        { QStringLiteral("com.microsoft.VSCode"), AppCategory::deepWork },
        { QStringLiteral("com.codeium.windsurf"), AppCategory::deepWork },
        { QStringLiteral("com.exafunction.windsurf"), AppCategory::deepWork },
        { QStringLiteral("com.apple.dt.Xcode"), AppCategory::deepWork },
        { QStringLiteral("com.figma.Desktop"), AppCategory::design },
        { QStringLiteral("com.bohemiancoding.sketch3"), AppCategory::design },
        { QStringLiteral("com.sketch.Sketch"), AppCategory::design },
        { QStringLiteral("com.framerjs.Framer"), AppCategory::design },
        { QStringLiteral("com.framer.Desktop"), AppCategory::design },
        { QStringLiteral("notion.id"), AppCategory::deepWork },
        { QStringLiteral("com.notion.id"), AppCategory::deepWork },
        { QStringLiteral("md.obsidian"), AppCategory::deepWork },
        { QStringLiteral("com.obsidian.md"), AppCategory::deepWork },
        { QStringLiteral("com.ulyssesapp.mac"), AppCategory::deepWork },
        { QStringLiteral("com.tinyspeck.slackmacgap"), AppCategory::communication },
        { QStringLiteral("com.microsoft.teams2"), AppCategory::communication },
        { QStringLiteral("com.microsoft.teams"), AppCategory::communication },
        { QStringLiteral("com.anthropic.claudefordesktop"), AppCategory::deepWork },
        { QStringLiteral("us.zoom.xos"), AppCategory::meeting },
        { QStringLiteral("com.google.Chrome.app.Default"), AppCategory::meeting },
    };
    return table;
}

const QSet<QString>& SmartWorkClassifier::browserBundleIDs()
{
    // Exact browser identifiers. Apps installed from a browser are matched by webAppPrefix in
    // isWebApp instead.
    static const QSet<QString> set {
        QStringLiteral("com.google.Chrome"),
        QStringLiteral("com.apple.Safari"),
        QStringLiteral("company.thebrowser.Browser"),
        QStringLiteral("org.mozilla.firefox"),
        QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.operasoftware.Opera"),
        QStringLiteral("com.vivaldi.Vivaldi"),
        QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("app.zen-browser.zen"),
    };
    return set;
}

const QSet<QString>& SmartWorkClassifier::nonWorkBundleIDs()
{
    // Media, entertainment and system screens such as the login window and screen saver. classify
    // and isWorkApp check this set before any other, so no store category can admit these apps.
    static const QSet<QString> set {
        QStringLiteral("com.apple.Music"),
        QStringLiteral("com.spotify.client"),
        QStringLiteral("com.valvesoftware.steam"),
        QStringLiteral("com.netflix.Netflix"),
        QStringLiteral("com.apple.TV"),
        QStringLiteral("com.apple.iTunes"),
        QStringLiteral("com.apple.loginwindow"),
        QStringLiteral("com.apple.ScreenSaver.engine"),
        QStringLiteral("com.apple.SecurityAgent"),
        QStringLiteral("com.apple.UserNotificationCenter"),
    };
    return set;
}

const QSet<QString>& SmartWorkClassifier::utilityBundleIDs()
{
    // Includes this application's own identifier.
    static const QSet<QString> set {
        QStringLiteral("com.apple.finder"),
        QStringLiteral("com.apple.systempreferences"),
        QStringLiteral("com.apple.systemsettings"),
        QStringLiteral("com.apple.Preview"),
        QStringLiteral("com.apple.calculator"),
        QStringLiteral("com.apple.ActivityMonitor"),
        QStringLiteral("com.sorvane.app"),
    };
    return set;
}

const QSet<QString>& SmartWorkClassifier::workAppStoreCategories()
{
    // Store categories that admit an app missing from the known table. classify maps
    // graphics-design to design and every other category here to deepWork.
    static const QSet<QString> set {
        QStringLiteral("public.app-category.developer-tools"),
        QStringLiteral("public.app-category.productivity"),
        QStringLiteral("public.app-category.business"),
        QStringLiteral("public.app-category.graphics-design"),
        QStringLiteral("public.app-category.education"),
        QStringLiteral("public.app-category.video-editing"),
    };
    return set;
}

const QSet<QString>& SmartWorkClassifier::leisureAppStoreCategories()
{
    // Store categories that always keep an app out of work.
    static const QSet<QString> set {
        QStringLiteral("public.app-category.social-networking"),
        QStringLiteral("public.app-category.entertainment"),
        QStringLiteral("public.app-category.games"),
    };
    return set;
}

bool SmartWorkClassifier::isWebApp(const QString& bundleID)
{
    // This is a prefix match: any identifier beginning with webAppPrefix counts, whatever follows
    // it.
    return browserBundleIDs().contains(bundleID) || bundleID.startsWith(webAppPrefix);
}

bool SmartWorkClassifier::isUtilityApp(const QString& bundleID)
{
    return utilityBundleIDs().contains(bundleID);
}

bool SmartWorkClassifier::isNonWorkApp(const QString& bundleID)
{
    return nonWorkBundleIDs().contains(bundleID);
}

QString SmartWorkClassifier::normalizedBundleID(const QString& bundleID)
{
    const auto& known = knownWorkApps();
    // Known keys and web apps are returned unchanged, so a web-app identifier is never folded onto
    // a known key.
    if (known.contains(bundleID) || isWebApp(bundleID))
        return bundleID;
    // No key of the table is another key followed by a dot, so at most one key matches.
    for (auto it = known.keyBegin(); it != known.keyEnd(); ++it) {
        const QString& key = *it;
        // The dot check keeps a bare prefix from folding. With a key "x.y", the identifier
        // "x.y.helper" folds onto "x.y", but "x.yz" is returned as given.
        if (bundleID.size() > key.size() && bundleID.startsWith(key) && bundleID.at(key.size()) == u'.')
            return key;
    }
    return bundleID;
}

static bool isInWorkUniverse(const QString& normalized)
{
    // Both identifiers are already normalized when they reach this check.
    return SmartWorkClassifier::knownWorkApps().contains(normalized) || SmartWorkClassifier::isWebApp(normalized);
}

bool SmartWorkClassifier::isSameWorkContext(const std::optional<QString>& from, const std::optional<QString>& to)
{
    // An unknown app on either side always counts as a meaningful switch.
    if (!from || !to)
        return false;
    QString a = normalizedBundleID(*from);
    QString b = normalizedBundleID(*to);
    if (a == b)
        return true;
    // Any two known or web apps count as one work context, even when their categories differ.
    if (isInWorkUniverse(a) && isInWorkUniverse(b))
        return true;
    // Only the destination is tested from here on. Moving to a utility or non-work app is never a
    // meaningful switch, while leaving one for an app outside the work universe is.
    if (isUtilityApp(b))
        return true;
    return isNonWorkApp(b);
}

std::optional<QString> SmartWorkClassifier::appStoreCategory(
    const QString& bundleID, const AppCategorySource& categories)
{
    // Unacceptable identifiers never reach the category source.
    if (!BundleIdentifier::isAcceptable(bundleID))
        return std::nullopt;
    return categories.appStoreCategory(bundleID);
}

bool SmartWorkClassifier::isWorkApp(const QString& bundleID, const AppCategorySource& categories)
{
    // Unlike classify, this ignores the disabled and monitored sets and keeps no excursion state.
    // For any app outside the tables, the store category decides.
    QString id = normalizedBundleID(bundleID);
    if (isNonWorkApp(id))
        return false;
    if (knownWorkApps().contains(id) || isWebApp(id))
        return true;
    std::optional<QString> category = appStoreCategory(id, categories);
    // No store category means not work. A category in neither set also ends as not work, at the
    // last line.
    if (!category || leisureAppStoreCategories().contains(*category))
        return false;
    return workAppStoreCategories().contains(*category);
}

std::optional<AppCategory> SmartWorkClassifier::knownCategory(const QString& bundleID)
{
    // A pure lookup with no state: a known key gives its table category, any other web app gives
    // deepWork, and everything else gives none.
    QString id = normalizedBundleID(bundleID);
    auto it = knownWorkApps().constFind(id);
    if (it != knownWorkApps().constEnd())
        return *it;
    if (isWebApp(id))
        return AppCategory::deepWork;
    return std::nullopt;
}

SessionTimings SmartWorkClassifier::sessionTimings(const std::optional<QString>& bundleID)
{
    // Web apps get a longer warmup and idle pause than other apps: 300 s and 90 s against 180 s
    // and 60 s. Both end a session after 600 s idle.
    if (bundleID && isWebApp(*bundleID))
        return { 300, 90, 600 };
    return { 180, 60, 600 };
}

void SmartWorkClassifier::markPrimary(const QString& bundleID)
{
    // Resetting the clock here gives the next excursion a full grace period.
    m_lastPrimaryBundleID = bundleID;
    m_excursionStartedAt.reset();
}

std::optional<AppCategory> SmartWorkClassifier::continueExcursion(Date now)
{
    // The first unrecognized app after a work app starts the clock; later ones keep it running.
    if (!m_excursionStartedAt)
        m_excursionStartedAt = now;
    double elapsed = now - *m_excursionStartedAt;
    // Worked numbers: with the clock started at 1000 s, a call at 1180 s still returns a category,
    // and one at 1181 s returns none. The clock is not cleared here, so every later call answers
    // none until markPrimary runs.
    if (elapsed > excursionGraceSeconds)
        return std::nullopt;
    // The last primary's category is looked up in the known table only. A web-app primary, a
    // store-category primary, or no primary at all each give deepWork.
    if (m_lastPrimaryBundleID) {
        auto it = knownWorkApps().constFind(*m_lastPrimaryBundleID);
        if (it != knownWorkApps().constEnd())
            return *it;
    }
    return AppCategory::deepWork;
}

std::optional<AppCategory> SmartWorkClassifier::classify(const std::optional<QString>& bundleID,
    FocusSessionState sessionState, const QSet<QString>& disabled, const QSet<QString>& monitored, Date now)
{
    // Media, lock-screen and disabled apps answer none at once and leave a running excursion clock alone.
    if (!bundleID)
        return std::nullopt;
    QString id = normalizedBundleID(*bundleID);
    if (disabled.contains(id) || isNonWorkApp(id))
        return std::nullopt;

    // Known apps are matched before the web-app test, which keeps the one web-app entry in the
    // table a meeting app.
    auto known = knownWorkApps().constFind(id);
    if (known != knownWorkApps().constEnd()) {
        markPrimary(id);
        return *known;
    }
    if (isWebApp(id)) {
        markPrimary(id);
        return AppCategory::deepWork;
    }
    // Only enabled monitored apps are admitted by their store category, so ask for it only then.
    std::optional<QString> storeCategory
        = monitored.contains(id) ? appStoreCategory(id, *m_categories) : std::optional<QString> {};
    if (storeCategory && !leisureAppStoreCategories().contains(*storeCategory)
        && workAppStoreCategories().contains(*storeCategory)) {
        markPrimary(id);
        return *storeCategory == u"public.app-category.graphics-design" ? AppCategory::design : AppCategory::deepWork;
    }

    // Outside a session an unrecognized app is simply not work, and the excursion clock is not
    // started.
    if (sessionState == FocusSessionState::inactive)
        return std::nullopt;
    return continueExcursion(now);
}
