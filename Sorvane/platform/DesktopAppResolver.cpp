#include "platform/DesktopAppResolver.h"

#include "model/L10n.h"
#include "platform/AppAliases.h"
#include "platform/DesktopEntryIndex.h"
#include "platform/WindowProperties.h"
#include "sensing/BundleIdentifier.h"

namespace {

std::optional<QString> acceptable(const std::optional<QString>& value)
{
    return BundleIdentifier::accepted(value);
}

// KDE names the desktop file, with or without its suffix and, in old versions, as a full path. Only
// the file's ID is kept, as a lookup key.
std::optional<QString> kdeDesktopId(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    QString id = value->section(u'/', -1);
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return acceptable(id);
}

// Several entries may name the same window class or program (an app and its URL handler); only one
// shown entry, or a single entry, identifies the application.
const DesktopEntry* unique(const QList<const DesktopEntry*>& entries)
{
    if (entries.size() == 1)
        return entries.first();
    const DesktopEntry* shown = nullptr;
    for (const DesktopEntry* entry : entries) {
        if (entry->noDisplay)
            continue;
        if (shown)
            return nullptr;
        shown = entry;
    }
    return shown;
}

}

DesktopAppResolver::DesktopAppResolver(const DesktopEntryIndex& index, const AppAliases& aliases)
    : m_index(index)
    , m_aliases(aliases)
{
}

const DesktopEntry* DesktopAppResolver::findEntry(const WindowProperties& window) const
{
    if (std::optional<QString> id = acceptable(window.gtkApplicationId)) {
        if (const DesktopEntry* entry = m_index.find(*id))
            return entry;
    }
    if (std::optional<QString> id = kdeDesktopId(window.kdeDesktopFile)) {
        if (const DesktopEntry* entry = m_index.find(*id))
            return entry;
    }
    const std::optional<QString> classes[] = { window.wmClassInstance, window.wmClassClass };
    for (const std::optional<QString>& wmClass : classes) {
        if (wmClass && !wmClass->isEmpty()) {
            if (const DesktopEntry* entry = unique(m_index.findByStartupWMClass(*wmClass)))
                return entry;
        }
    }
    for (const std::optional<QString>& wmClass : classes) {
        if (wmClass && !wmClass->isEmpty()) {
            if (const DesktopEntry* entry = m_index.findIgnoringCase(*wmClass))
                return entry;
        }
    }
    if (window.executable && !window.executable->isEmpty())
        return unique(m_index.findByExecutable(*window.executable));
    return nullptr;
}

std::optional<RunningApplication> DesktopAppResolver::resolve(const WindowProperties& window) const
{
    const DesktopEntry* entry = findEntry(window);
    const std::optional<QString> gtkId = acceptable(window.gtkApplicationId);
    const std::optional<QString> kdeId = kdeDesktopId(window.kdeDesktopFile);
    const std::optional<QString> entryId = entry ? std::optional<QString>(entry->id) : std::nullopt;

    // The entry, or the ID the window claims, decides the identity; the window class only stands in
    // when the window names neither.
    std::optional<QString> identifier;
    if (std::optional<QString> primary = entryId ? entryId : gtkId ? gtkId : kdeId) {
        identifier = m_aliases.canonical(*primary);
        if (!identifier)
            identifier = primary;
    } else {
        for (const std::optional<QString>& name : { window.wmClassInstance, window.wmClassClass }) {
            if (name && !name->isEmpty() && (identifier = m_aliases.canonical(*name)))
                break;
        }
        if (!identifier)
            identifier
                = window.wmClassClass && !window.wmClassClass->isEmpty() ? window.wmClassClass : window.wmClassInstance;
    }

    RunningApplication application;
    application.bundleIdentifier = BundleIdentifier::accepted(identifier);
    if (entry)
        application.localizedName = entry->localizedName(L10n::locale());
    else if (window.wmClassClass && !window.wmClassClass->isEmpty())
        application.localizedName = window.wmClassClass;
    else if (window.wmClassInstance && !window.wmClassInstance->isEmpty())
        application.localizedName = window.wmClassInstance;
    if (!application.bundleIdentifier && !application.localizedName)
        return std::nullopt;
    return application;
}
