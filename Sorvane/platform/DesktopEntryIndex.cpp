/*
 * Builds the hash tables behind DesktopEntryIndex and keeps them current. scan reads every
 * *.desktop file under the folders in precedence order and derives its ID from the path. It parses
 * each file with DesktopEntry::parse, then fills m_entries and the tables from ID, StartupWMClass
 * and Exec= program to IDs. watchDirs points the watcher at those folders, or at the parent of a
 * missing one. A change restarts the single-shot timer, whose timeout runs refresh: rescan,
 * rewatch, emit changed. Lookups only read the tables, so they reflect the last scan.
 */
#include "platform/DesktopEntryIndex.h"

#include "model/XdgPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

const QString applicationsFolder = QStringLiteral("/applications");
const QString desktopSuffix = QStringLiteral(".desktop");

// Empty keys are not indexed, so an entry without StartupWMClass or Exec= is never found by "".
void addTo(QHash<QString, QStringList>& table, const QString& key, const QString& id)
{
    if (!key.isEmpty())
        table[key].append(id);
}

}

DesktopEntryIndex::DesktopEntryIndex(QObject* parent)
    : DesktopEntryIndex(applicationDirs(), parent)
{
    // The delegated constructor has already scanned with these same folders. The flag only makes
    // later refreshes re-read the XDG environment.
    m_followsEnvironment = true;
}

DesktopEntryIndex::DesktopEntryIndex(QStringList applicationDirs, QObject* parent)
    : QObject(parent)
    , m_dirs(std::move(applicationDirs))
    , m_watcher(std::make_unique<QFileSystemWatcher>())
{
    // Each change restarts the timer, so refresh runs once, 500 ms after the last change of a
    // burst.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(refreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &DesktopEntryIndex::refresh);
    connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, &DesktopEntryIndex::scheduleRefresh);
    scan();
    watchDirs();
}

DesktopEntryIndex::~DesktopEntryIndex() = default;

QStringList DesktopEntryIndex::applicationDirs()
{
    // The data home comes first so the user's entries mask system ones. removeDuplicates keeps the
    // first occurrence, preserving that precedence.
    QStringList dirs { XdgPaths::dataHome() + applicationsFolder };
    for (const QString& dataDir : XdgPaths::dataDirs())
        dirs << dataDir + applicationsFolder;
    dirs.removeDuplicates();
    return dirs;
}

const DesktopEntry* DesktopEntryIndex::find(const QString& id) const
{
    auto it = m_entries.constFind(id);
    // The pointer goes into m_entries, and scan clears that hash, so it must not be kept past the
    // next refresh or changed signal.
    return it == m_entries.constEnd() ? nullptr : &*it;
}

const DesktopEntry* DesktopEntryIndex::findIgnoringCase(const QString& id) const
{
    if (const DesktopEntry* exact = find(id))
        return exact;
    auto it = m_idsByLowerId.constFind(id.toLower());
    // Two IDs differing only in case, say "Foo" and "foo", share a key and make the lookup
    // ambiguous.
    if (it == m_idsByLowerId.constEnd() || it->size() != 1)
        return nullptr;
    return find(it->first());
}

QList<const DesktopEntry*> DesktopEntryIndex::findByStartupWMClass(const QString& wmClass) const
{
    QList<const DesktopEntry*> found;
    auto collect = [&](const QHash<QString, QStringList>& table, const QString& key) {
        for (const QString& id : table.value(key)) {
            const DesktopEntry* entry = find(id);
            // The check skips an entry already found by the exact key, so each entry appears once.
            if (entry && !found.contains(entry))
                found << entry;
        }
    };
    collect(m_idsByWMClass, wmClass);
    collect(m_idsByLowerWMClass, wmClass.toLower());
    return found;
}

QList<const DesktopEntry*> DesktopEntryIndex::findByExecutable(const QString& executablePath) const
{
    // The exact path wins. Only when no entry names it is the file name tried: "/opt/app/bin/app"
    // then looks up "app".
    QStringList ids = m_idsByExecPath.value(executablePath);
    if (ids.isEmpty())
        ids = m_idsByExecName.value(QFileInfo(executablePath).fileName());
    QList<const DesktopEntry*> found;
    for (const QString& id : ids) {
        if (const DesktopEntry* entry = find(id))
            found << entry;
    }
    return found;
}

void DesktopEntryIndex::refresh()
{
    // Stops a pending timer so a direct refresh is not followed by a second one.
    m_refreshTimer.stop();
    if (m_followsEnvironment)
        m_dirs = applicationDirs();
    scan();
    watchDirs();
    emit changed();
}

void DesktopEntryIndex::scheduleRefresh(const QString& changedDir)
{
    // A parent folder changes for many reasons; only the arrival of the applications folder matters.
    if (m_parentWatches.contains(changedDir) && !QFileInfo(changedDir + applicationsFolder).isDir())
        return;
    m_refreshTimer.start();
}

void DesktopEntryIndex::scan()
{
    // Clearing invalidates every pointer handed out by the lookups.
    m_entries.clear();
    m_idsByLowerId.clear();
    m_idsByWMClass.clear();
    m_idsByLowerWMClass.clear();
    m_idsByExecPath.clear();
    m_idsByExecName.clear();

    // The first file found for an ID decides it, even when it is not an application entry.
    QSet<QString> decided;
    for (const QString& dir : std::as_const(m_dirs)) {
        const QString prefix = QDir(dir).absolutePath() + u'/';
        // Symlinked folders are not descended into, so a link loop cannot keep the scan going.
        QDirIterator it(dir, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // Sorting makes the order independent of the directory listing. It decides between files
        // with one ID: "a-b.desktop" sorts before "a/b.desktop" ('-' is below '/'), so it wins
        // "a-b".
        files.sort();
        for (const QString& path : std::as_const(files)) {
            // "kde/org.kde.foo.desktop" under a folder becomes the ID "kde-org.kde.foo".
            QString relative = path.mid(prefix.size());
            relative.chop(desktopSuffix.size());
            relative.replace(u'/', u'-');
            if (relative.isEmpty() || decided.contains(relative))
                continue;
            // The ID is claimed before reading, so an oversized, unreadable or non-application
            // file still masks later folders.
            decided.insert(relative);
            QFile file(path);
            if (file.size() > maxEntrySize || !file.open(QIODevice::ReadOnly))
                continue;
            // The read is capped as well, in case the file grew after its size was checked.
            std::optional<DesktopEntry> entry = DesktopEntry::parse(relative, file.read(maxEntrySize));
            if (entry && !entry->hidden)
                m_entries.insert(relative, std::move(*entry));
        }
    }

    for (const DesktopEntry& entry : std::as_const(m_entries)) {
        addTo(m_idsByLowerId, entry.id.toLower(), entry.id);
        addTo(m_idsByWMClass, entry.startupWMClass, entry.id);
        addTo(m_idsByLowerWMClass, entry.startupWMClass.toLower(), entry.id);
        const QString program = entry.execProgram();
        if (program.isEmpty())
            continue;
        // A bare program name is looked up on $PATH at scan time. When that fails, the entry
        // reaches only the file-name table.
        QString resolved = QDir::isAbsolutePath(program) ? program : QStandardPaths::findExecutable(program);
        if (!resolved.isEmpty()) {
            addTo(m_idsByExecPath, resolved, entry.id);
            const QString canonical = QFileInfo(resolved).canonicalFilePath();
            // With a symlink such as /usr/bin/foo pointing to /usr/lib/foo/foo, both paths are
            // indexed, so a process reported by either path matches.
            if (!canonical.isEmpty() && canonical != resolved)
                addTo(m_idsByExecPath, canonical, entry.id);
        }
        addTo(m_idsByExecName, QFileInfo(program).fileName(), entry.id);
    }

    // Several entries may share a key (a URL handler beside its app): shown entries first, then by ID,
    // so that lookups are stable.
    auto order = [this](QHash<QString, QStringList>& table) {
        for (QStringList& ids : table) {
            ids.removeDuplicates();
            std::sort(ids.begin(), ids.end(), [this](const QString& a, const QString& b) {
                // find is never null here, because every ID in the tables was added from
                // m_entries.
                bool aHidden = find(a)->noDisplay;
                bool bHidden = find(b)->noDisplay;
                if (aHidden != bHidden)
                    return !aHidden;
                return a < b;
            });
        }
    };
    // m_idsByLowerId is left unordered, since findIgnoringCase accepts only a single ID.
    order(m_idsByWMClass);
    order(m_idsByLowerWMClass);
    order(m_idsByExecPath);
    order(m_idsByExecName);
}

void DesktopEntryIndex::watchDirs()
{
    // All old watches are dropped first, so folders gone from m_dirs stop being watched.
    const QStringList watched = m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    QStringList paths;
    m_parentWatches.clear();
    for (const QString& dir : std::as_const(m_dirs)) {
        if (QFileInfo(dir).isDir()) {
            paths << dir;
            // Subfolders are watched too, because scan descends into them and their files get IDs.
            QDirIterator it(dir, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                paths << it.next();
        } else {
            // The folder may appear later (the first user-installed application).
            const QString parent = QFileInfo(dir).absolutePath();
            // Only a missing folder named directly "<parent>/applications" is covered. The parent
            // is recorded so scheduleRefresh ignores its other changes.
            if (QFileInfo(parent).isDir() && dir == parent + applicationsFolder) {
                paths << parent;
                m_parentWatches.insert(parent);
            }
        }
    }
    paths.removeDuplicates();
    if (!paths.isEmpty())
        m_watcher->addPaths(paths);
}
