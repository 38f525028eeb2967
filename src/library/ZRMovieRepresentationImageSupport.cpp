/*
 * Locates the cover and poster image folders of the library, clears entries there that belong to
 * no known movie, and answers two questions about a single movie: its angle and whether it counts
 * as a still image. Both folder getters share one helper that also creates the folder, so the
 * cleanup lists folders that were just ensured. The two movie questions fall back on or consult
 * the saved user settings.
 */
#include "library/ZRMovieRepresentationImageSupport.h"

#include "app/ZRMainController.h"
#include "foundation/ZRPathExtensions.h"
#include "library/ZRMovieRepresentationPrototype.h"
#include "library/ZRMovieUserSettings.h"
#include "platform/ZRLog.h"
#include "platform/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {
QString librarySettingsSubfolder(const QString& name)
{
    // Without a controller the path is built on an empty library folder instead of failing.
    ZRMainController* controller = ZRMainController::defaultController();
    const QString libraryFolder = controller ? controller->libraryPath() : QString();
    const QString path = stringByAppendingPathComponent(
        stringByAppendingPathComponent(libraryFolder, QStringLiteral("Movra.library")), name);
    checkFolderPathAndCreateIfNecessary(path);
    return path;
}

// The file name without its extension is taken as the movie ID, so "A1.png" stays while "A1" is in
// the set. Failures are logged and the loop goes on.
void removeStrayEntries(const QString& folder, const QSet<QString>& movieIDs, const QString& kind)
{
    // Hidden and System bring dot files and broken symbolic links into the listing, which Qt would
    // otherwise leave out.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (movieIDs.contains(stringByDeletingPathExtension(name)))
            continue;
        // isDir() follows symbolic links, so a link to a folder is removed as a file; removing it
        // recursively would delete the contents of its target.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        ZRLog(QStringLiteral("%1 stray %2 image <%3>")
                  .arg(removed ? QStringLiteral("removed") : QStringLiteral("cannot remove"), kind, name));
    }
}
} // namespace

QString ZRCoverImagesPath() { return librarySettingsSubfolder(QStringLiteral("Cover Images")); }

QString ZRPosterImagesPath() { return librarySettingsSubfolder(QStringLiteral("Preview Images")); }

void ZRRemoveStrayCoverAndPosterImages(const QSet<QString>& movieIDs)
{
    // With an empty set every cached image would count as stray and be deleted.
    if (movieIDs.isEmpty())
        return;
    removeStrayEntries(ZRCoverImagesPath(), movieIDs, QStringLiteral("cover"));
    removeStrayEntries(ZRPosterImagesPath(), movieIDs, QStringLiteral("poster"));
    ZRUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Clean Up Cached Images"));
}

int ZRMovieRepresentationAngle(ZRMovieRepresentationPrototype& movie)
{
    if (const std::shared_ptr<ZRMovie> opened = movie.movieInstanceOnly(true, false))
        return opened->angle();
    return movie.userSettings().integerForKey(ZRMovieUserSettings::Angle);
}

bool ZRMovieRepresentationIsConsideredStillImage(ZRMovieRepresentationPrototype& movie)
{
    if (movie.isDownloading() || movie.isLemon())
        return false;
    // A missing duration does not rule out a still image. A saved 0.04 goes on to the extension
    // test, while 0.1 or more ends here.
    const ZRValue duration = movie.userSettings().objectForKey(ZRMovieUserSettings::Duration);
    if (!duration.isNil() && movie.userSettings().doubleForKey(ZRMovieUserSettings::Duration) >= 0.1)
        return false;
    // The same extensions as the movie's own preview test (animated GIFs play).
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // Qt lists its format names in lower case, so "Photo.JPG" has to become "jpg" to be found.
    const QByteArray extension = pathExtension(movie.path()).toLower().toUtf8();
    return !extension.isEmpty() && formats.contains(extension) && extension != "gif";
}
