#pragma once

#include <QString>

// Quiet removal of files and folders, and the existence test that the library
// refresh asks for every movie, with a simplified cache for external volumes.
// Main thread (the cache has no lock).

// Removes the file or folder (with its content; a symbolic link itself, never what
// it points to). False for an empty path, a path where nothing exists, or a failed
// removal; nothing is logged.
bool removeItemAtPath(const QString& path);
// The same for a path that may begin with "~".
bool removeItemAtAbbreviatedPath(const QString& path);

// Whether something exists at the path. With the simplified cache, a path on an
// external volume (any volume but "/", see volumePath) counts as existing exactly
// when its volume is mounted: the file itself is never looked at, and each volume
// is asked once until the cache is cleared (at every mount change). Paths on "/" are
// always asked directly.
bool fileExistsAtPath(const QString& path, bool useSimplifiedCacheForExternalVolumes, bool afterClearingCache);
bool fileExistsAtPath(const QString& path, bool useSimplifiedCacheForExternalVolumes);
void clearSimplifiedExternalVolumesCache();
