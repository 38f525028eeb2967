/*
 * Carries out the ending of a conversion: a failure is logged, beeped and notified, an export is
 * only tagged with its web origin, and otherwise the movie's file is swapped. The swap tries a
 * direct move beside the old file, then the library's own placement. Only after one of them has
 * worked does the old file go to the Trash and the movie settle on the new path. endConversion()
 * calls apply() with the order already dropped, and asks the queue for the next conversion
 * afterwards.
 */
#include "acquisition/conversion/ZRConversionResult.h"

#include "acquisition/conversion/ZRConversionQueue.h"
#include "app/ZRMainController.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "foundation/movies/ZRConversionUpdate.h"
#include "kit/notifications/ZRUserNotificationManager.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using Settings = ZRMovieUserSettings;

namespace {
void notifyUser(const char* name, const QString& text)
{
    ZRUserNotificationManager::defaultManager().sendNotification(
        QString::fromLatin1(name), ZRLocalizedString(name), text, false);
}

void refreshLibrary()
{
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->updateLibraryWhileKeepingSelections();
}

// The added slash keeps siblings apart: "/c/Conversions2/a.mp4" is not inside "/c/Conversions".
// Only cleaned text is compared, so symbolic links are not resolved.
bool isInsideFolder(const QString& path, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(folder) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(cleanFolder);
}
} // namespace

void ZRConversionResult::apply(
    const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, const ZRConversionUpdate& ending)
{
    if (ending.kind == ZRConversionUpdate::Kind::Failure) {
        reportFailure(*movie, ending.reason);
        return;
    }
    notifyUser("Conversion Complete", movie->displayName());
    if (ending.exported) {
        refreshLibrary();
        const QString originalURL = movie->userSettings().stringForKey(Settings::OriginalURL);
        if (!originalURL.isEmpty())
            setSourceURLString(ending.path, originalURL, true);
        return;
    }
    replaceMovieFile(movie, ending.path);
    movie->setOriginalURLFileAttributes();
}

void ZRConversionResult::reportFailure(ZRMovieRepresentationOriginal& movie, int reason)
{
    ZRLog(QStringLiteral("<%1> conversion error: %2").arg(movie.displayName()).arg(reason));
    QApplication::beep();
    notifyUser("Conversion Failed", movie.displayName());
    refreshLibrary();
}

void ZRConversionResult::replaceMovieFile(
    const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, const QString& newPath)
{
    const QString oldPath = movie->path();
    const QString extension = pathExtension(newPath);
    // Example: "/m/Clip.avi" and a converted "x.mp4" give "/m/Clip.mp4", or another free name if
    // that is taken. Without an old path or a new extension the target stays null.
    const QString target = oldPath.isEmpty() || extension.isEmpty()
        ? QString()
        : availablePath(stringByDeletingPathExtension(oldPath) + QLatin1Char('.') + extension);
    if (target.isEmpty()) {
        ZRLog(QStringLiteral("invalid path for %1").arg(movie->description()));
        QApplication::beep();
        refreshLibrary();
        return;
    }
    const QString finalPath = moveConvertedFileInPlace(movie, newPath, target);
    if (finalPath.isEmpty()) {
        // The movie keeps its own file; the converted one stays in the Conversions folder.
        ZRLog(QStringLiteral("cannot move <%1> to <%2>").arg(newPath, target));
        QApplication::beep();
        // The fallback in moveConvertedFileInPlace() may have pointed the movie at the converted
        // file, so the old path is set again.
        movie->setURL(QUrl::fromLocalFile(oldPath));
        refreshLibrary();
        return;
    }
    // Equal paths are skipped, because the Trash would then take the new file.
    if (QFileInfo::exists(oldPath) && !isEqualToPath(oldPath, finalPath) && !moveFileToTrash(oldPath))
        ZRLog(QStringLiteral("keeping <%1>").arg(oldPath));
    movie->releaseMovie();
    forgetEditsMadeIntoTheFile(*movie, extension);
    movie->setURL(QUrl::fromLocalFile(finalPath));
    movie->invalidateDisplayNameRecursively();
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->updateMovieRepresentation(ZRValue(movie), false);
}

QString ZRConversionResult::moveConvertedFileInPlace(
    const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, const QString& newPath, const QString& target)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller)
        return QString();
    if (controller->moveFileToPath(newPath, target))
        return target;
    // Read before setURL() changes path(), since the new name is built from it below. The movie
    // then points at the converted file, so that the library places that one.
    const QString oldPath = movie->path();
    movie->setURL(QUrl::fromLocalFile(newPath));
    controller->updateFileLocations(ZRArray { ZRValue(movie) }, ZRArray(), false, true, false, nullptr, QString(), ZRDate());
    QString placed = movie->path();
    // The outcome is read from the movie's path: a missing file, or one still in the Conversions
    // folder, counts as not placed.
    if (!QFileInfo::exists(placed) || isInsideFolder(placed, ZRConversionQueue::intermediateConversionBasePath()))
        return QString();
    // Gives the placed file the old name with the new extension. If the rename fails, the
    // library's name stands. The movie's URL is left to the caller, which sets it from the
    // returned path.
    const QString renamed = availablePath(stringByAppendingPathComponent(stringByDeletingLastPathComponent(placed),
        stringByDeletingPathExtension(lastPathComponent(oldPath)) + QLatin1Char('.') + pathExtension(newPath)));
    if (!isEqualToPath(renamed, placed) && QFile::rename(placed, renamed))
        placed = renamed;
    return placed;
}

void ZRConversionResult::forgetEditsMadeIntoTheFile(ZRMovieRepresentationOriginal& movie, const QString& extension)
{
    // The steps go with the edited duration and the movie's snippets.
    movie.removeEditingSteps();
    ZRDictionary settings = movie.userSettings();
    movie.deleteAngle();
    settings.removeObjectsForKeys({ Settings::Size, Settings::AspectRatio, Settings::VisibleArea });
    // A name of the user's that shows the file's extension follows the new one.
    const QString name = settings.stringForKey(Settings::Name);
    // Example: after a conversion to mp4 "Holiday.avi" becomes "Holiday.mp4", while a plain
    // "Holiday" stays.
    if (!pathExtension(name).isEmpty())
        movie.setDisplayName(stringByDeletingPathExtension(name) + QLatin1Char('.') + extension);
}
