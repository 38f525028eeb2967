/*
 * Finds the library's image folders through the main controller and clears out files that no
 * longer belong to a movie. The clean-up compares the entries of a folder with a set of movie IDs,
 * so the set must be complete: an ID left out costs that movie its images. Two small functions at
 * the end pass questions on to the movie itself.
 */
#include "library/movies/ZRMovieRepresentationImageSupport.h"

#include "app/ZRMainController.h"
#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

void ZRRemoveStrayFiles(const QString& folder, const QSet<QString>& movieIDs, bool byBaseName, const QString& kind)
{
    // Leaving out the dot entries is essential, as a folder found here is removed with its
    // contents.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // By base name, an ID keeps its .jpg, its .tiff and its archive without extension alike.
        if (movieIDs.contains(byBaseName ? stringByDeletingPathExtension(name) : name))
            continue;
        // A link to a folder is removed as a file, so the folder it points to keeps its contents.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        ZRLog(QStringLiteral("%1 stray %2 <%3>")
                  .arg(removed ? QStringLiteral("removed") : QStringLiteral("cannot remove"), kind, name));
    }
}

QString ZRCoverImagesPath()
{
    ZRMainController* controller = ZRMainController::defaultController();
    return controller ? controller->coverImagesPath() : QString();
}

QString ZRPosterImagesPath()
{
    ZRMainController* controller = ZRMainController::defaultController();
    return controller ? controller->posterImagesPath() : QString();
}

void ZRRemoveStrayCoverAndPosterImages(const QSet<QString>& movieIDs)
{
    if (movieIDs.isEmpty())
        return;
    ZRRemoveStrayFiles(ZRCoverImagesPath(), movieIDs, true, QStringLiteral("cover image"));
    ZRRemoveStrayFiles(ZRPosterImagesPath(), movieIDs, true, QStringLiteral("poster image"));
    ZRUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Clean Up Cached Images"));
}

int ZRMovieRepresentationAngle(ZRMovieRepresentationPrototype& movie) { return movie.angle(); }

bool ZRMovieRepresentationIsConsideredStillImage(ZRMovieRepresentationPrototype& movie)
{
    return movie.isConsideredStillImage();
}
