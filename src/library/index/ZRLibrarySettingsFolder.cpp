#include "library/index/ZRLibrarySettingsFolder.h"

#include "foundation/ZRPathExtensions.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool isFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir();
}

// Folders are made only on a volume that is mounted now: the mount point of a
// removable volume that is gone must not become a folder on the start-up disk.
void createFolderOnMountedVolume(const QString& path)
{
    if (isVolumeOfPathMounted(path))
        checkFolderPathAndCreateIfNecessary(path);
}
} // namespace

QString ZRLibrarySettingsFolder::vintagePathForLibraryFolder(const QString& libraryFolder)
{
    if (ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Do Not Encapsulate Settings"))) {
        const QString unencapsulated = stringByAppendingPathComponent(libraryFolder, QStringLiteral("Tessaly"));
        if (isFolder(unencapsulated))
            return unencapsulated;
    }
    const QString encapsulated = stringByAppendingPathComponent(libraryFolder, QStringLiteral("Tessaly.library"));
    return isFolder(encapsulated) ? encapsulated : QString();
}

QString ZRLibrarySettingsFolder::pathForLibraryFolder(const QString& libraryFolder)
{
    const QString path = stringByAppendingPathComponent(libraryFolder, FolderName);
    if (isFolder(path))
        return path;
    const QString vintage = vintagePathForLibraryFolder(libraryFolder);
    if (!vintage.isNull()) {
        // Nothing (not even a file) may be at the new path, or the rename fails.
        if (!fileExistsAtPath(path) && QDir().rename(vintage, path))
            return path;
        return vintage;
    }
    createFolderOnMountedVolume(path);
    return path;
}

QString ZRLibrarySettingsFolder::subfolderPath(const QString& settingsFolder, const QString& name)
{
    const QString path = stringByAppendingPathComponent(settingsFolder, name);
    createFolderOnMountedVolume(path);
    return path;
}
