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
    const qsizetype size = path.size();
    if (size == 0 || path[0] != u'/')
        return false;
    if (size == 1)
        return true;
    if (path[size - 1] == u'/')
        return false;
    const QChar* text = path.data();
    for (qsizetype slash = 0; slash < size; ++slash) {
        if (text[slash] != u'/')
            continue;
        // A component begins after each "/" (the last character is none).
        const qsizetype start = slash + 1;
        if (text[start] == u'/')
            return false;
        if (text[start] == u'.') {
            if (start + 1 == size || text[start + 1] == u'/')
                return false;
            if (text[start + 1] == u'.' && (start + 2 == size || text[start + 2] == u'/'))
                return false;
        }
    }
    return true;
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

bool ZRFileSystemSnapshot::fileExistsInListing(const QString& path)
{
    // Only plain absolute paths are looked up in listings; anything else (".."
    // after a symbolic link, a trailing "/") is asked as it stands.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || !isCleanAbsolutePath(path))
        return fileExistsAtPath(path);
    // The movies of a folder come one after another: its entry is kept at hand.
    if (!m_lastFolder || QStringView(path).left(slash) != m_lastFolderPath) {
        m_lastFolderPath = path.left(slash);
        m_lastFolder = &m_folders[m_lastFolderPath];
    }
    Folder& folder = *m_lastFolder;
    if (folder.state == Folder::State::Unlisted && ++folder.questions >= kQuestionsBeforeListing)
        list(m_lastFolderPath, folder);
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
        m_lastVolume = volumePathByFolder(path);
        m_lastVolumeQuestion = path;
    }
    return m_lastVolume;
}

QString ZRFileSystemSnapshot::volumePathByFolder(const QString& path)
{
    const QString clean = isCleanAbsolutePath(path) ? path : QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return ::volumePath(clean);
    // The movies of a folder come one after another: the last folder's answer is
    // kept at hand, and whether a mount point lies in it.
    if (m_lastVolumeFolder.isNull() || QStringView(clean).left(slash) != m_lastVolumeFolder) {
        m_lastVolumeFolder = clean.left(slash);
        m_lastVolumeFolderHoldsMountPoints = mountPointFolders().contains(m_lastVolumeFolder);
        const auto found = m_volumeOfFiles.constFind(m_lastVolumeFolder);
        m_lastVolumeOfFiles = found == m_volumeOfFiles.constEnd() ? QString() : *found;
    }
    // A file that is itself a mount point has a volume of its own.
    if (m_lastVolumeFolderHoldsMountPoints && mountPoints().contains(clean))
        return ::volumePath(clean);
    if (!m_lastVolumeOfFiles.isNull())
        return m_lastVolumeOfFiles;
    const QString& folder = m_lastVolumeFolder;
    const QString volume = ::volumePath(clean);
    // Every other file of the folder that is no mount point has the same volume
    // when this one's is "/" or the folder or one of its parents: the mount points
    // holding them are those holding the folder, and the removable-media rule
    // then takes the same leading components of each (it reads the first two and
    // the number of components). A volume named by the file itself is not shared.
    const bool atLeastTwoComponents = folder.indexOf(QLatin1Char('/'), 1) > 0;
    if (atLeastTwoComponents && (volume == QLatin1String("/") || isEqualToOrInside(folder, volume))) {
        m_volumeOfFiles.insert(folder, volume);
        m_lastVolumeOfFiles = volume;
    }
    return volume;
}

bool ZRFileSystemSnapshot::isVolumeMounted(const QString& volume)
{
    return volume == QLatin1String("/") || mountPoints().contains(volume);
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

const QSet<QString>& ZRFileSystemSnapshot::mountPointFolders()
{
    if (!m_mountPointFolders) {
        m_mountPointFolders.emplace();
        for (const QString& point : mountPoints()) {
            const qsizetype slash = point.lastIndexOf(QLatin1Char('/'));
            if (slash > 0)
                m_mountPointFolders->insert(point.left(slash));
        }
    }
    return *m_mountPointFolders;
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
