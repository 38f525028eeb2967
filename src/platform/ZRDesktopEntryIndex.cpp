/*
 * Answers which installed entries open a URL or MIME type, from an index kept in memory. Each
 * lookup first calls rebuildIfNeeded, which reads the applications folders when the index is
 * marked invalid and then has watchFolders watch them; a change there only marks the index invalid
 * again. The hashes hold positions in m_entries rather than entries, so they and the cached
 * answers are valid only together with the list they were built from.
 */
#include "platform/ZRDesktopEntryIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMimeDatabase>
#include <QSet>

ZRDesktopEntryIndex& ZRDesktopEntryIndex::sharedIndex()
{
    // The application object should exist by the first call, since the index becomes its child and
    // is deleted with it; the reference is not to be used after that.
    static ZRDesktopEntryIndex* index = new ZRDesktopEntryIndex;
    return *index;
}

ZRDesktopEntryIndex::ZRDesktopEntryIndex()
    : QObject(QCoreApplication::instance())
{
}

void ZRDesktopEntryIndex::invalidate()
{
    // Nothing is read here, so a burst of folder changes costs one rebuild at the next question.
    m_valid = false;
    m_answersByType.clear();
}

void ZRDesktopEntryIndex::watchFolders()
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { invalidate(); });
    }
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    QStringList folders;
    for (const QString& folder : ZRDesktopEntry::applicationsFolders()) {
        if (!QFileInfo(folder).isDir())
            continue;
        folders.append(folder);
        // The watcher does not look below a folder it is given, so each subfolder is added by
        // itself.
        QDirIterator below(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (below.hasNext())
            folders.append(below.next());
    }
    // The first folder that appears later (the user's own) is seen by its parent.
    for (const QString& folder : ZRDesktopEntry::applicationsFolders()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QFileInfo(folder).isDir() && QFileInfo(parent).isDir())
            folders.append(parent);
    }
    if (!folders.isEmpty())
        m_watcher->addPaths(folders);
}

void ZRDesktopEntryIndex::rebuildIfNeeded()
{
    if (m_valid)
        return;
    m_valid = true;
    m_entries.clear();
    m_entriesByMimeType.clear();
    m_entriesByID.clear();
    m_answersByType.clear();
    for (const QString& folder : ZRDesktopEntry::applicationsFolders()) {
        QStringList paths;
        QDirIterator files(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            paths.append(files.next());
        // The iterator promises no order; sorting fixes the positions, and with them the order of
        // the answers.
        paths.sort();
        for (const QString& path : std::as_const(paths)) {
            std::optional<ZRDesktopEntry> entry = ZRDesktopEntry::entryWithContentsOfFile(path);
            // An ID met in a more important folder hides this one.
            if (!entry || m_entriesByID.contains(entry->desktopFileID()))
                continue;
            const int index = int(m_entries.size());
            m_entries.append(*entry);
            m_entriesByID.insert(entry->desktopFileID(), index);
            // A NoDisplay entry is already in the list and under its ID, so it can be found by ID
            // and hides a less important copy, but no type leads to it.
            if (entry->isNoDisplay())
                continue;
            for (const QString& type : entry->mimeTypes())
                m_entriesByMimeType[type].append(index);
        }
    }
    watchFolders();
}

QString ZRDesktopEntryIndex::mimeTypeForURL(const QUrl& url)
{
    if (url.isEmpty())
        return QString();
    // An "https" address ending in "film.mp4" is thus typed by its scheme, not by its extension. A
    // URL without a scheme goes on to the name test.
    if (!url.isLocalFile() && !url.scheme().isEmpty()
        && url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive))
        return QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
    static const QMimeDatabase database;
    const QString name = url.isLocalFile() ? url.toLocalFile() : url.path();
    const QMimeType type = database.mimeTypeForFile(QFileInfo(name).fileName(), QMimeDatabase::MatchExtension);
    // An unmatched extension yields the database's default type, which says nothing about the
    // file, so it counts as unknown.
    return type.isValid() && !type.isDefault() ? type.name() : QString();
}

QList<ZRDesktopEntry> ZRDesktopEntryIndex::entriesForMimeType(const QString& mimeType)
{
    rebuildIfNeeded();
    if (mimeType.isEmpty())
        return {};
    auto answer = m_answersByType.constFind(mimeType);
    if (answer == m_answersByType.constEnd()) {
        // The type itself, then its parents, each entry once, in index order.
        static const QMimeDatabase database;
        QStringList types { mimeType };
        const QMimeType known = database.mimeTypeForName(mimeType);
        if (known.isValid()) {
            types.append(known.aliases());
            types.append(known.allAncestors());
        }
        QSet<int> seen;
        QList<int> indexes;
        for (const QString& type : std::as_const(types)) {
            for (int index : m_entriesByMimeType.value(type.toLower())) {
                if (!seen.contains(index)) {
                    seen.insert(index);
                    indexes.append(index);
                }
            }
        }
        // Sorts by position, not by closeness: positions 5 and 2 for the type itself and 1 for a
        // parent give 1, 2, 5. An empty result is stored too, so the search is not repeated until
        // the next invalidation.
        std::sort(indexes.begin(), indexes.end());
        answer = m_answersByType.insert(mimeType, indexes);
    }
    QList<ZRDesktopEntry> entries;
    entries.reserve(answer->size());
    for (int index : *answer)
        entries.append(m_entries.at(index));
    return entries;
}

QList<ZRDesktopEntry> ZRDesktopEntryIndex::entriesForURL(const QUrl& url)
{
    return entriesForMimeType(mimeTypeForURL(url));
}

std::optional<ZRDesktopEntry> ZRDesktopEntryIndex::entryWithDesktopFileID(const QString& desktopFileID)
{
    rebuildIfNeeded();
    const auto found = m_entriesByID.constFind(desktopFileID);
    if (found == m_entriesByID.constEnd())
        return std::nullopt;
    return m_entries.at(*found);
}
