#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <unordered_map>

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
    // isVolumeMounted(volumePath(path)), kept per folder with its volume.
    bool isVolumeOfPathMounted(const QString& path);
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
        // Whether a mount point lies right inside the folder: such a file has a
        // volume of its own. Found when the folder is first asked about.
        bool holdsMountPoint = false;
        // The volume of every other file in it, once found (see volumePathByFolder),
        // and whether that volume is mounted.
        std::optional<QString> volumeOfFiles;
        std::optional<bool> volumeOfFilesMounted;
    };
    // Folders are looked up by a view of the path, without making a string.
    struct FolderHash {
        using is_transparent = void;
        size_t operator()(QStringView folder) const { return qHash(folder); }
    };
    // Whether the path is absolute and in its clean form (see QDir::cleanPath).
    bool isClean(const QString& path);
    Folder& folderOf(QStringView folderPath);
    bool fileExistsInListing(const QString& path);
    QString volumePathByFolder(const QString& path, Folder** folderOfFiles);
    void list(const QString& path, Folder& folder);
    const QSet<QString>& mountPoints();

    // The last path asked about: the walk and the repair ask about one movie's
    // file and volume several times in a row.
    QString m_lastFilePath;
    bool m_lastFileExists = false;
    QString m_lastVolumeQuestion;
    QString m_lastVolume;
    // The folder whose files share m_lastVolume; null when the volume is the file's own.
    Folder* m_lastVolumeFolder = nullptr;
    QString m_lastCleanQuestion;
    bool m_lastQuestionIsClean = false;
    // The folder a file of the last path asked about lies in.
    const QString* m_lastFolderPath = nullptr;
    Folder* m_lastFolder = nullptr;
    std::unordered_map<QString, Folder, FolderHash, std::equal_to<>> m_folders;
    QHash<QString, bool> m_volumeFolderExists;
    std::optional<QSet<QString>> m_mountPoints;
    std::optional<bool> m_usesSimplifiedCache;
    std::optional<bool> m_ignoresBookmarks;
    std::optional<QStringList> m_libraryFolders;
};
