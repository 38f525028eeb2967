/*
 * Tells sequence folders from other paths and lists their playable files. The listing begins with
 * that test, passes the folder's entries through the import filter, drops folders and sorts the
 * rest; nothing is cached.
 */
#include "foundation/movies/ZRMovieSequencePackage.h"

#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRSortStrings.h"

#include <QDir>

#include <algorithm>

bool ZRMovieSequencePackage::isSequencePackagePath(const QString& path)
{
    if (!isPackagePath(path))
        return false;
    bool isSequence = false;
    // The call must come first, since it sets the flag. "AVCHD" can be a package but has no
    // sequence suffix, so it gives false.
    return !isTabooFileNameOrSequence(path, &isSequence) && isSequence;
}

QStringList ZRMovieSequencePackage::memberPaths(const QString& path)
{
    if (!isSequencePackagePath(path))
        return {};
    // Hidden entries are listed too, so that the import filter, not the listing,
    // decides which names are left out.
    const QStringList names
        = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList members;
    for (const QString& name : names) {
        const QString memberPath = itemPathWithBasePath(name, path, nullptr, false, false);
        if (!memberPath.isNull() && !isFolderPath(memberPath))
            members.append(memberPath);
    }
    std::sort(
        members.begin(), members.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    return members;
}
