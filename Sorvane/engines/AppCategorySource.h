#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Where the application-category string of an installed application comes from (on Linux, the
// Categories= key of its desktop entry). Implementations look the identifier up in an index; they
// never build a file name or path from it.
class AppCategorySource {
public:
    virtual ~AppCategorySource() = default;

    // The category string, such as "public.app-category.developer-tools", or none when the application
    // is unknown or names no category we map.
    virtual std::optional<QString> appStoreCategory(const QString& bundleIdentifier) const = 0;

    // A source that knows no application.
    static const AppCategorySource& none();

    // Maps a desktop entry's Categories= list to a category string. The rules are tried in a fixed
    // order, most specific first, and the first rule that any listed category matches wins.
    static std::optional<QString> fromDesktopCategories(const QStringList& desktopCategories);
};
