#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What one pass over many movies (loading a library, a refresh) asks of the file
// system, answered once per folder or volume rather than once per movie. The
// answers are those of fileExistsAtPath, volumePath and isVolumeOfPathMounted
// (src/foundation/ZRPathExtensions.h) as the file system and the mount table were
// when the pass first asked about the folder or volume; a pass is short and ends
// before the next one starts, so a change meanwhile is seen by the next pass (the
// mount watcher asks for one). Main thread; one object per pass.
class ZRFileSystemSnapshot {
public:
    ZRFileSystemSnapshot();

    // Whether anything (also a dangling symbolic link) is at the path. A folder that
    // is asked about a few times is listed once: the files in it are then found in
    // the listing, a folder that is not there answers for all its files, and a name
    // not in the listing (a file system that ignores case, a file made after the
    // listing) is asked of the file system itself.
    bool fileExists(const QString& path);
    // The same with the simplified cache of external volumes when asked for (see
    // src/foundation/ZRFileManagerExtensions.h), which keeps its own answers.
    bool fileExists(const QString& path, bool useSimplifiedCacheForExternalVolumes);

    // volumePath(path), the same answer for every file of a folder found once.
    QString volumePath(const QString& path);
    // Whether the volume (a volumePath answer) is "/" or mounted.
    bool isVolumeMounted(const QString& volume);
    bool isVolumeOfPathMounted(const QString& path) { return isVolumeMounted(volumePath(path)); }
    // Whether the volume's folder exists and the volume is mounted: the test of
    // the path repair before it looks for a moved file.
    bool isVolumeOfPathThere(const QString& path);

    // The settings and folders the path repair reads, taken once per pass.
    bool usesSimplifiedCacheForExternalVolumes();
    bool ignoresBookmarksWhenFixingPaths();
    // The library folders, the current one first (the controller's libraryPaths).
    const QStringList& libraryFolders();

private:
    struct Folder {
        enum class State { Unlisted, Listed, Missing, Unlistable };
        State state = State::Unlisted;
        int questions = 0;
        QSet<QByteArray> names;
    };
    bool fileExistsInListing(const QString& path);
    QString volumePathByFolder(const QString& path);
    void list(const QString& path, Folder& folder);
    const QSet<QString>& mountPoints();
    // The folders that hold a mount point (below "/"): only their files can be one.
    const QSet<QString>& mountPointFolders();

    // The last path asked about: the walk and the repair ask about one movie's
    // file and volume several times in a row.
    QString m_lastFilePath;
    bool m_lastFileExists = false;
    QString m_lastVolumeQuestion;
    QString m_lastVolume;
    QHash<QString, Folder> m_folders;
    // The folder of the last listing question and its entry (valid until the next
    // entry is made, which only a question about another folder does).
    QString m_lastFolderPath;
    Folder* m_lastFolder = nullptr;
    // The folder of the last volume question: whether it holds a mount point, and
    // the volume kept for its files (null when none is kept).
    QString m_lastVolumeFolder;
    bool m_lastVolumeFolderHoldsMountPoints = false;
    QString m_lastVolumeOfFiles;
    // Folder -> the volume of every file in it (see volumePath for when it is kept).
    QHash<QString, QString> m_volumeOfFiles;
    QHash<QString, bool> m_volumeFolderExists;
    std::optional<QSet<QString>> m_mountPoints;
    std::optional<QSet<QString>> m_mountPointFolders;
    std::optional<bool> m_usesSimplifiedCache;
    std::optional<bool> m_ignoresBookmarks;
    std::optional<QStringList> m_libraryFolders;
};
