#include "library/movies/ZRFileSystemSnapshot.h"

#include "app/ZRMainController.h"
#include "foundation/ZRFileManagerExtensions.h"
#include "foundation/ZRPathExtensions.h"
#include "platform/ZRMountTable.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>

namespace {
// A folder is listed at its third question: a folder holding one or two movies
// costs no more than asking for their files.
constexpr int kQuestionsBeforeListing = 3;

// Whether the path is absolute and already in the form QDir::cleanPath gives it:
// no empty, "." or ".." component and no "/" at the end.
bool isCleanAbsolutePath(QStringView path)
{
    const QChar* text = path.data();
    const qsizetype size = path.size();
    if (size == 0 || text[0] != QLatin1Char('/'))
        return false;
    if (size == 1)
        return true;
    qsizetype componentStart = 1;
    const auto isCleanComponent = [&](qsizetype end) {
        const qsizetype length = end - componentStart;
        return length > 2
            || (length > 0 && text[componentStart] != QLatin1Char('.'))
            || (length == 2 && text[componentStart + 1] != QLatin1Char('.'));
    };
    for (qsizetype i = 1; i < size; ++i) {
        if (text[i] != QLatin1Char('/'))
            continue;
        if (!isCleanComponent(i))
            return false;
        componentStart = i + 1;
    }
    return isCleanComponent(size);
}

// Whether the path is the folder or lies in it, by whole components.
bool isEqualToOrInside(QStringView path, QStringView folder)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
}
} // namespace

ZRFileSystemSnapshot::ZRFileSystemSnapshot() = default;

bool ZRFileSystemSnapshot::fileExists(const QString& path)
{
    if (!path.isNull() && path == m_lastFilePath)
        return m_lastFileExists;
    m_lastFileExists = fileExistsInListing(path);
    m_lastFilePath = path;
    return m_lastFileExists;
}

bool ZRFileSystemSnapshot::isClean(const QString& path)
{
    // The walk asks about one movie's file and volume in a row: the same string,
    // whose text this snapshot holds (so no other text can take its place).
    if (path.constData() != m_lastCleanQuestion.constData() || path.size() != m_lastCleanQuestion.size()
        || path.isNull()) {
        m_lastCleanQuestion = path;
        m_lastQuestionIsClean = isCleanAbsolutePath(path);
    }
    return m_lastQuestionIsClean;
}

ZRFileSystemSnapshot::Folder& ZRFileSystemSnapshot::folderOf(QStringView folderPath)
{
    // The walk asks about a movie's file and then its volume: the same folder.
    if (m_lastFolder && folderPath == *m_lastFolderPath)
        return *m_lastFolder;
    auto found = m_folders.find(folderPath);
    if (found == m_folders.end()) {
        found = m_folders.try_emplace(folderPath.toString()).first;
        for (const QString& point : mountPoints()) {
            const qsizetype slash = point.lastIndexOf(QLatin1Char('/'));
            if (slash > 0 && QStringView(point).left(slash) == folderPath) {
                found->second.holdsMountPoint = true;
                break;
            }
        }
    }
    m_lastFolderPath = &found->first;
    m_lastFolder = &found->second;
    return found->second;
}

bool ZRFileSystemSnapshot::fileExistsInListing(const QString& path)
{
    // Only plain absolute paths are looked up in listings; anything else (".."
    // after a symbolic link, a trailing "/") is asked as it stands.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || !isClean(path))
        return fileExistsAtPath(path);
    Folder& folder = folderOf(QStringView(path).left(slash));
    if (folder.state == Folder::State::Unlisted && ++folder.questions >= kQuestionsBeforeListing)
        list(path.left(slash), folder);
    switch (folder.state) {
    case Folder::State::Missing:
        return false;
    case Folder::State::Listed:
        if (folder.names.contains(QFile::encodeName(QStringView(path).mid(slash + 1).toString())))
            return true;
        break;
    default:
        break;
    }
    return fileExistsAtPath(path);
}

bool ZRFileSystemSnapshot::fileExists(const QString& path, bool useSimplifiedCacheForExternalVolumes)
{
    if (useSimplifiedCacheForExternalVolumes)
        return fileExistsAtPath(path, true);
    return fileExists(path);
}

void ZRFileSystemSnapshot::list(const QString& path, Folder& folder)
{
    DIR* directory = opendir(QFile::encodeName(path).constData());
    if (!directory) {
        // Nothing is inside a folder that is not there or is no folder; a folder
        // that cannot be read may still let its files be asked for one by one.
        folder.state = errno == ENOENT || errno == ENOTDIR ? Folder::State::Missing : Folder::State::Unlistable;
        return;
    }
    while (const dirent* entry = readdir(directory))
        folder.names.insert(QByteArray(entry->d_name));
    closedir(directory);
    folder.state = Folder::State::Listed;
}

QString ZRFileSystemSnapshot::volumePath(const QString& path)
{
    if (path.isNull() || path != m_lastVolumeQuestion) {
        m_lastVolumeFolder = nullptr;
        m_lastVolume = volumePathByFolder(path, &m_lastVolumeFolder);
        m_lastVolumeQuestion = path;
    }
    return m_lastVolume;
}

QString ZRFileSystemSnapshot::volumePathByFolder(const QString& path, Folder** folderOfFiles)
{
    const QString clean = isClean(path) ? path : QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return ::volumePath(clean);
    Folder& entry = folderOf(QStringView(clean).left(slash));
    // A file that is itself a mount point has a volume of its own.
    if (entry.holdsMountPoint && mountPoints().contains(clean))
        return ::volumePath(clean);
    if (folderOfFiles)
        *folderOfFiles = &entry;
    if (entry.volumeOfFiles)
        return *entry.volumeOfFiles;
    const QString volume = ::volumePath(clean);
    // Every other file of the folder that is no mount point has the same volume
    // when this one's is "/" or the folder or one of its parents: the mount points
    // holding them are those holding the folder, and the removable-media rule
    // then takes the same leading components of each (it reads the first two and
    // the number of components). A volume named by the file itself is not shared.
    const QStringView folder = QStringView(clean).left(slash);
    const bool atLeastTwoComponents = folder.indexOf(QLatin1Char('/'), 1) > 0;
    if (atLeastTwoComponents && (volume == QLatin1String("/") || isEqualToOrInside(folder, volume)))
        entry.volumeOfFiles = volume;
    else if (folderOfFiles)
        *folderOfFiles = nullptr;
    return volume;
}

bool ZRFileSystemSnapshot::isVolumeMounted(const QString& volume)
{
    return volume == QLatin1String("/") || mountPoints().contains(volume);
}

bool ZRFileSystemSnapshot::isVolumeOfPathMounted(const QString& path)
{
    const QString volume = volumePath(path);
    Folder* folder = m_lastVolumeFolder;
    if (!folder)
        return isVolumeMounted(volume);
    if (!folder->volumeOfFilesMounted)
        folder->volumeOfFilesMounted = isVolumeMounted(volume);
    return *folder->volumeOfFilesMounted;
}

bool ZRFileSystemSnapshot::isVolumeOfPathThere(const QString& path)
{
    const QString volume = volumePath(path);
    auto found = m_volumeFolderExists.constFind(volume);
    if (found == m_volumeFolderExists.constEnd())
        found = m_volumeFolderExists.insert(volume, fileExistsAtPath(volume));
    return *found && isVolumeMounted(volume);
}

const QSet<QString>& ZRFileSystemSnapshot::mountPoints()
{
    if (!m_mountPoints) {
        const QStringList points = ZRMountTable::mountPoints();
        m_mountPoints = QSet<QString>(points.begin(), points.end());
    }
    return *m_mountPoints;
}

bool ZRFileSystemSnapshot::usesSimplifiedCacheForExternalVolumes()
{
    if (!m_usesSimplifiedCache)
        m_usesSimplifiedCache = ZRUserDefaults::standardUserDefaults().boolForKey(
            QStringLiteral("Use Simplified Cache For External Volume File Checks"));
    return *m_usesSimplifiedCache;
}

bool ZRFileSystemSnapshot::ignoresBookmarksWhenFixingPaths()
{
    if (!m_ignoresBookmarks)
        m_ignoresBookmarks
            = ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Ignore Bookmarks When Fixing Paths"));
    return *m_ignoresBookmarks;
}

const QStringList& ZRFileSystemSnapshot::libraryFolders()
{
    if (!m_libraryFolders) {
        ZRMainController* controller = ZRMainController::defaultController();
        m_libraryFolders = controller ? controller->libraryPaths() : QStringList();
    }
    return *m_libraryFolders;
}
