/*
 * Supplies application-category strings. none() is one shared source that never finds an
 * application. fromDesktopCategories() turns a desktop entry's Categories= list into a category
 * string by the first matching rule.
 */
#include "engines/AppCategorySource.h"

#include <array>
#include <utility>

namespace {

class NoAppCategories final : public AppCategorySource {
public:
    std::optional<QString> appStoreCategory(const QString&) const override { return std::nullopt; }
};

}

const AppCategorySource& AppCategorySource::none()
{
    // A function-local static, built once on first use, so every caller gets the same object.
    static const NoAppCategories source;
    return source;
}

std::optional<QString> AppCategorySource::fromDesktopCategories(const QStringList& desktopCategories)
{
    // AudioVideoEditing comes before AudioVideo, which editors list as well.
    static const std::array<std::pair<const char*, const char*>, 11> rules { {
        { "Game", "public.app-category.games" },
        { "AudioVideoEditing", "public.app-category.video-editing" },
        { "Development", "public.app-category.developer-tools" },
        { "Graphics", "public.app-category.graphics-design" },
        { "Office", "public.app-category.productivity" },
        { "Finance", "public.app-category.business" },
        { "Education", "public.app-category.education" },
        { "Science", "public.app-category.education" },
        { "AudioVideo", "public.app-category.entertainment" },
        { "Chat", "public.app-category.social-networking" },
        { "InstantMessaging", "public.app-category.social-networking" },
    } };
    for (const auto& [desktopCategory, category] : rules) {
        // The match is exact and case-sensitive. Example: a list holding both AudioVideo and
        // AudioVideoEditing gives video-editing, since that rule is tried first.
        if (desktopCategories.contains(QLatin1String(desktopCategory)))
            return QString::fromLatin1(category);
    }
    return std::nullopt;
}
