#pragma once

#include "platform/DesktopEntry.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <memory>

class QFileSystemWatcher;

// The installed applications' desktop entries from $XDG_DATA_HOME/applications and
// $XDG_DATA_DIRS/*/applications, indexed once and read again when a file is added to, removed from or
// replaced in one of those folders (installers and menu editors replace files; a file rewritten in
// place is seen at the next change).
// An entry in an earlier folder masks one with the same ID in a later folder; a Hidden entry masks
// without taking its place. Lookups go through hash tables only; no file name is ever built from a
// looked-up string.
class DesktopEntryIndex final : public QObject {
    Q_OBJECT
public:
    // How long a burst of changes (a package install) is collected before the folders are read again.
    static constexpr int refreshDelayMs = 500;
    // Larger files are not desktop entries worth reading.
    static constexpr qint64 maxEntrySize = 512 * 1024;

    // Reads the folders of the current environment at once.
    explicit DesktopEntryIndex(QObject* parent = nullptr);
    // Reads the given applications folders, highest precedence first (tests).
    explicit DesktopEntryIndex(QStringList applicationDirs, QObject* parent = nullptr);
    ~DesktopEntryIndex() override;

    // The applications folders in precedence order, from the XDG environment.
    static QStringList applicationDirs();

    const DesktopEntry* find(const QString& id) const;
    // Ignoring case, for window classes that capitalise the ID ("Org.gnome.Nautilus"). Only a unique
    // match counts.
    const DesktopEntry* findIgnoringCase(const QString& id) const;
    // Entries naming this StartupWMClass, exact matches before case-insensitive ones.
    QList<const DesktopEntry*> findByStartupWMClass(const QString& wmClass) const;
    // Entries whose Exec= program is the given executable: the same absolute path (after resolving
    // links and $PATH when the index was built), else the same file name.
    QList<const DesktopEntry*> findByExecutable(const QString& executablePath) const;

    qsizetype size() const { return m_entries.size(); }

    // Reads every folder again now.
    void refresh();

signals:
    // The index was read again.
    void changed();

private:
    void scan();
    void watchDirs();
    void scheduleRefresh(const QString& changedDir);

    QStringList m_dirs;
    bool m_followsEnvironment { false };
    QHash<QString, DesktopEntry> m_entries;
    QHash<QString, QStringList> m_idsByLowerId;
    QHash<QString, QStringList> m_idsByWMClass;
    QHash<QString, QStringList> m_idsByLowerWMClass;
    QHash<QString, QStringList> m_idsByExecPath;
    QHash<QString, QStringList> m_idsByExecName;
    QSet<QString> m_parentWatches;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    QTimer m_refreshTimer;
};
