#include "foundation/ZRFileManagerExtensions.h"

#include "foundation/ZRPathExtensions.h"
#include "platform/ZRMountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Path or volume path -> whether it exists; dropped as a whole when cleared.
QHash<QString, bool>& existenceCache()
{
    static QHash<QString, bool> cache;
    return cache;
}

} // namespace

bool removeItemAtPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo item(path);
    if (!fileExistsAtPath(path))
        return false;
    if (item.isDir() && !item.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool removeItemAtAbbreviatedPath(const QString& path)
{
    return removeItemAtPath(stringByExpandingTildeInPath(path));
}

bool fileExistsAtPath(const QString& path, bool useSimplifiedCacheForExternalVolumes, bool afterClearingCache)
{
    if (afterClearingCache)
        existenceCache().clear();
    if (path.isEmpty())
        return false;
    if (!useSimplifiedCacheForExternalVolumes)
        return fileExistsAtPath(path);
    // Only paths of external volumes ever enter the cache, so a cached answer stands
    // until the cache is cleared, even when the volume went away meanwhile.
    QHash<QString, bool>& cache = existenceCache();
    if (const auto it = cache.constFind(path); it != cache.constEnd())
        return *it;
    const QString volume = volumePath(path);
    if (volume == QLatin1String("/"))
        return fileExistsAtPath(path);
    if (const auto it = cache.constFind(volume); it != cache.constEnd()) {
        cache.insert(path, *it);
        return *it;
    }
    // A volume exists when it is mounted: an unmounted volume's mount folder may
    // still be there, empty.
    const bool mounted = ZRMountTable::isMountPoint(volume) && fileExistsAtPath(volume);
    cache.insert(volume, mounted);
    cache.insert(path, mounted);
    return mounted;
}

bool fileExistsAtPath(const QString& path, bool useSimplifiedCacheForExternalVolumes)
{
    return fileExistsAtPath(path, useSimplifiedCacheForExternalVolumes, false);
}

void clearSimplifiedExternalVolumesCache()
{
    fileExistsAtPath(QString(), false, true);
}
