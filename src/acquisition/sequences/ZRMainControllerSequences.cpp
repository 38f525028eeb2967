// Merging movies into a sequence package and splitting a package into its movies.
// Files move with moveFileToPath (never replacing a file, across volumes); a move
// that fails leaves its file and its movie where they were.
#include "acquisition/ZRMainControllerAcquisition.h"

#include "app/ZRMainController.h"
#include "foundation/ZRArrayExtensions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/movies/ZRMovieSequencePackage.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QDir>

#include <algorithm>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationPrototype>;

// The cast is unchecked: the facet must be the base part of a real ZRMainController.
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }

// Ends a command that cannot go on with a log line and a beep, without a dialog.
void refuse(const QString& line)
{
    ZRLog(line);
    QApplication::beep();
}

Movie movieOf(const ZRValue& value) { return value.objectAs<ZRMovieRepresentationPrototype>(); }

// Where a movie stood, so that a merge that cannot finish puts it back.
struct MovedMovie {
    ZRValue movie;
    // The list the movie was taken out of.
    ZRArray siblings;
    // The position just before the removal, when the movies merged earlier were already gone from
    // the list. It is right again only if the removals are undone in reverse order.
    qsizetype index = 0;
    // The file's path before the move; the target is its path inside the package.
    QString source;
    QString target;
};

// The first movie's date and tags, which the movies made in its place take over.
struct KeptProperties {
    ZRDate date;
    ZRDictionary tags;

    // The tags are copied, so the kept set does not depend on what later happens to the first
    // movie.
    static KeptProperties of(ZRMovieRepresentationPrototype& movie) { return { movie.date(), movie.tags().copy() }; }
    void giveTo(ZRMovieRepresentationPrototype& movie) const
    {
        movie.setDate(date);
        movie.setTags(tags);
    }
};

// The package's entries that become movies: no taboo names, no folders that are
// not packages, in the file manager's order.
QStringList sequenceFilesOfPackage(const QString& package)
{
    QStringList files;
    const QStringList names = QDir(package).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = stringByAppendingPathComponent(package, name);
        // A package inside the package is kept as one movie; a plain folder is passed over and not
        // searched.
        if (isTabooFileNameOrSequence(name) || (isFolderPath(path) && !isPackagePath(path)))
            continue;
        files.append(path);
    }
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    return files;
}

// The sender's represented object, or nil.
ZRValue representedObjectOfSender(QObject* sender)
{
    // The cast gives null for a null sender or one that is no action, and the commands then fall
    // back to the current movies.
    const auto* item = qobject_cast<QAction*>(sender);
    return item ? representedObject(item) : ZRValue();
}
} // namespace

// Merging, its undoing and splitting all move their files through here, so a mover that is set
// replaces the controller's own move for all three.
bool ZRMainControllerAcquisition::moveSequenceFile(const QString& source, const QString& target)
{
    return m_sequenceFileMover ? m_sequenceFileMover(source, target) : controllerOf(this).moveFileToPath(source, target);
}

ZRArray ZRMainControllerAcquisition::mergeableMovieRepresentationsFromItems(const ZRArray& items)
{
    ZRArray movies = unsortedMergeableMovieRepresentationsFromItems(items);
    if (!movies.isNil())
        ZRSortLibraryItemArray(movies, &ZRCompareLibraryItems, nullptr);
    return movies;
}

// Items that are no movies are skipped, but one unsuitable movie refuses the whole set: two plain
// files and a package give nil, not the two files.
ZRArray ZRMainControllerAcquisition::unsortedMergeableMovieRepresentationsFromItems(const ZRArray& items)
{
    ZRArray movies = ZRArray::create();
    for (const ZRValue& item : items) {
        const Movie movie = movieOf(item);
        if (!movie)
            continue;
        // The checks and the result use the original behind a proxy, not the item that was given.
        const Movie original = movie->unproxiedMovie();
        const QString path = original->path();
        if (original->isILifeItem() || path.isEmpty() || isPackagePath(path))
            return {};
        movies.addObject(ZRValue(original));
    }
    // Counted after the skipping, so a movie and a container together are still too few.
    if (movies.count() < 2)
        return {};
    return movies;
}

// Both ask about the movies a command without represented movies applies to (the
// current movie, else the selection); the menus give their items the movies
// themselves as represented objects.
ZRArray ZRMainControllerAcquisition::mergeableMovieRepresentations()
{
    return mergeableMovieRepresentationsFromItems(
        controllerOf(this).infoMovieRepresentationsFromRepresentingObject(nullptr, nullptr));
}

// Answers the original movie only for exactly one item whose path is a package, else nil.
ZRValue ZRMainControllerAcquisition::splittableMovieRepresentationFromItems(const ZRArray& items)
{
    if (items.count() != 1)
        return {};
    const Movie movie = movieOf(items.objectAtIndex(0));
    if (!movie)
        return {};
    const Movie original = movie->unproxiedMovie();
    const QString path = original->path();
    return !path.isEmpty() && isPackagePath(path) ? ZRValue(original) : ZRValue();
}

ZRValue ZRMainControllerAcquisition::splittableMovieRepresentation()
{
    return splittableMovieRepresentationFromItems(
        controllerOf(this).infoMovieRepresentationsFromRepresentingObject(nullptr, nullptr));
}

// Everything up to the alert only reads. After it the package folder is created, the files are
// moved in one by one while their movies leave the library, and one movie for the package takes
// the place of the first. If that movie cannot be made, the moves are undone.
void ZRMainControllerAcquisition::mergeSequence(QObject* sender)
{
    // The context menu's and the Edit menu's items; the context menu's carry the
    // mergeable movies.
    ZRMainController& controller = controllerOf(this);
    const ZRValue represented = representedObjectOfSender(sender);
    ZRArray movies;
    if (represented.isArray()) {
        // Carried in the selection's order: merged in the order of their names.
        movies = represented.toArray().copy();
        // The copy is sorted, so the array carried by the menu item keeps its order. The order
        // matters below: the first movie decides the folder, the place in the library, the date
        // and the tags.
        ZRSortLibraryItemArray(movies, &ZRCompareLibraryItems, nullptr);
    } else {
        movies = mergeableMovieRepresentations();
    }
    const Movie first = movies.isNil() ? nullptr : movieOf(movies.objectAtIndex(0));
    if (!first)
        return refuse(QStringLiteral("no mergeable items"));

    QStringList names;
    for (const ZRValue& value : movies)
        if (const Movie movie = movieOf(value))
            names.append(movie->displayName());
    QString name = commonPrefix(names);
    // Movies whose names share no beginning take the first one's name without its extension.
    if (name.isEmpty())
        name = stringByDeletingPathExtension(first->displayName());
    const QString message
        = ZRLocalizedString("Do you want the following movies to be treated as one combined movie?\n\n%1\n\nAll "
                            "listed movie files will be moved inside one package file named:\n\n%2 %3")
              .arg(controller.namesListForItems(movies, {}, false, QString()), QString(QChar(0x2192)), name);
    // Button 0 is "Move & Merge"; any other answer leaves before files or library are touched.
    if (controller.runAlert(ZRLocalizedString("Merge Movie Sequence?"), message,
            { ZRLocalizedString("Move & Merge"), ZRLocalizedString("Cancel") })
        != 0)
        return;

    // The package is placed in the folder of the first movie's file, even if other movies come
    // from elsewhere.
    const QString package = availablePath(stringByAppendingPathComponent(stringByDeletingLastPathComponent(first->path()),
        cleanFileName(name) + QLatin1Char('.') + ZRMovieSequencePackage::pathExtension()));
    if (package.isEmpty())
        return refuse(QStringLiteral("no merge path"));
    // The place is looked up while the first movie is still in its list, and before the folder is
    // created, so that a refusal here leaves nothing on disk.
    qsizetype insertionIndex = 0;
    const ZRArray firstSiblings = controller.siblingsOfLibraryItem(ZRValue(first), &insertionIndex);
    if (firstSiblings.isNil())
        return refuse(QStringLiteral("no merge siblings"));
    // This is the last refusal. From here on the method must run to its end, because the frozen
    // selections and the progress sheet are undone only there.
    if (!QDir().mkdir(package))
        return refuse(QStringLiteral("cannot create merge container at <%1>").arg(package));

    controller.freezeSelections();
    controller.showProgressSheetWithStatus(QString(), true, controller.mainWindow(), false);
    // Taken before the loop removes the first movie from the library.
    const KeptProperties kept = KeptProperties::of(*first);
    QList<MovedMovie> moved;
    double duration = 0.0;
    ZRArray siblings = firstSiblings;
    for (const ZRValue& value : movies) {
        const Movie movie = movieOf(value);
        if (!movie)
            continue;
        controller.setProgressSheetStatus(ZRLocalizedString("Merging: %1...").arg(movie->displayName()), 0);
        // The list of the movie before is tried first; the controller is asked only when this
        // movie stands in another list.
        qsizetype index = siblings.isNil() ? -1 : siblings.indexOfObjectIdenticalTo(value);
        if (index < 0) {
            siblings = controller.siblingsOfLibraryItem(value, &index);
            if (siblings.isNil()) {
                ZRLog(QStringLiteral("freak item <%1>").arg(movie->description()));
                continue;
            }
        }
        // Movies from different folders can have the same file name, so each target is asked for
        // separately, after the earlier files have arrived.
        const QString target = availablePath(
            stringByAppendingPathComponent(package, cleanFileName(movie->displayNameWithExtension(true))));
        if (target.isEmpty()) {
            ZRLog(QStringLiteral("no sequence path for item <%1>").arg(movie->description()));
            continue;
        }
        const QString source = movie->path();
        // The file moves before the movie leaves its list, so a failed move changes nothing for
        // this movie and the others still merge.
        if (!moveSequenceFile(source, target)) {
            ZRLog(QStringLiteral("cannot move item <%1> to path <%2>").arg(movie->description(), target));
            continue;
        }
        const double seconds = movie->durationInstanceOnly(true);
        // A movie without a known length adds nothing: 600, unknown and 1200 seconds give 1800.
        if (seconds > 0)
            duration += seconds;
        siblings.removeObjectAtIndex(index);
        // In a list a, b, c merged in that order, each is removed at index 0 and recorded so.
        moved.append({ value, siblings, index, source, target });
    }

    // Movies that were skipped or could not be moved stay in the library by themselves beside the
    // merged one.
    if (!moved.isEmpty()) {
        const auto merged = ZRMovieRepresentationPrototype::movieRepresentationWithPath(package);
        if (!merged) {
            ZRLog(QStringLiteral("cannot create merged item with path <%1>").arg(package));
            // Without the package's movie the moved movies would be lost: their files
            // go back and they stand where they stood.
            for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
                // A file that cannot go back stays in the package, and its movie is not put back
                // into the list.
                if (!moveSequenceFile(it->target, it->source)) {
                    ZRLog(QStringLiteral("cannot move path <%1> to path <%2>").arg(it->target, it->source));
                    continue;
                }
                ZRArray list = it->siblings;
                // The list can be shorter than it was if another movie failed to return: index 1
                // in a list that is now empty becomes 0.
                list.insertObject(it->movie, std::min(it->index, list.count()));
            }
        } else {
            const ZRValue mergedValue(merged);
            ZRArray list = firstSiblings;
            // The index dates from before the removals. If the first movie stood at index 2 of
            // three and all three moved, the list is now empty and the merged movie is appended.
            if (insertionIndex >= 0 && insertionIndex <= list.count())
                list.insertObject(mergedValue, insertionIndex);
            else
                list.addObject(mergedValue);
            controller.setProgressSheetStatus(ZRLocalizedString("Merging: %1...").arg(name), 0);
            kept.giveTo(*merged);
            // With no known length at all, the new movie's duration is left as it is.
            if (duration > 0)
                merged->setDuration(duration);
            controller.addCrawler(mergedValue);
            controller.continueCrawling();
            ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Clean Up Cached Images"));
        }
    }
    // A package that received no file (or gave its files back) is not left behind.
    controller.deleteFolderIfEmptyAndSubfolderOfFolder(package, QString());

    // Reached after success, partial success and undoing alike, so the selections do not stay
    // frozen and the sheet does not stay open.
    controller.updateLibraryWithFrozenSelections();
    controller.saveLibrarySoon();
    controller.hideProgressSheetIfVisible();
}

// Moves the package's files out into the folder that holds it and gives each a movie of its own,
// inserted just before the package's movie. That movie is removed only if the package is gone from
// disk at the end.
void ZRMainControllerAcquisition::splitSequence(QObject* sender)
{
    // The context menu's and the Edit menu's items; the context menu's carry the
    // splittable movie.
    ZRMainController& controller = controllerOf(this);
    const ZRValue represented = representedObjectOfSender(sender);
    // A represented movie is taken without asking whether it is a package; for a plain file the
    // listing below is empty and the command is refused.
    const ZRValue value = movieOf(represented) ? represented : splittableMovieRepresentation();
    const Movie movie = movieOf(value);
    if (!movie)
        return refuse(QStringLiteral("no splittable item"));
    const QString package = movie->path();
    const QStringList files = sequenceFilesOfPackage(package);
    if (files.isEmpty())
        return refuse(QStringLiteral("no sequence movies"));

    const QString message = ZRLocalizedString("Do you want the following movies to be extracted from their enclosing "
                                              "sequence container and treated as individual movies?\n\n%1")
                                .arg(controller.namesListForItems(ZRArray(), files, false, QString()));
    if (controller.runAlert(ZRLocalizedString("Split Movie Sequence?"), message,
            { ZRLocalizedString("Split"), ZRLocalizedString("Cancel") })
        != 0)
        return;
    // Nothing has been moved yet, so a movie without a list can still be refused here.
    qsizetype index = 0;
    ZRArray siblings = controller.siblingsOfLibraryItem(value, &index);
    if (siblings.isNil())
        return refuse(QStringLiteral("no split siblings"));

    // No return follows from here on, so the freezing and the sheet are undone at the end.
    controller.freezeSelections();
    controller.showProgressSheetWithStatus(QString(), true, controller.mainWindow(), false);
    const KeptProperties kept = KeptProperties::of(*movie);
    // The package's movie stays until the package is empty: a file that cannot move
    // is still played through it.
    const QString folder = stringByDeletingLastPathComponent(package);
    for (const QString& file : files) {
        const QString fileName = lastPathComponent(file);
        controller.setProgressSheetStatus(ZRLocalizedString("Extracting: %1...").arg(fileName), 0);
        const QString target = availablePath(stringByAppendingPathComponent(folder, fileName));
        // A file that fails here stays in the package, which keeps the package and its movie
        // alive.
        if (target.isEmpty() || !moveSequenceFile(file, target)) {
            ZRLog(QStringLiteral("cannot move path <%1> to path <%2>").arg(file, target));
            continue;
        }
        const auto extracted = ZRMovieRepresentationPrototype::movieRepresentationWithPath(target);
        if (!extracted) {
            ZRLog(QStringLiteral("cannot create item with path <%1>").arg(target));
            continue;
        }
        kept.giveTo(*extracted);
        const ZRValue extractedValue(extracted);
        // Each insertion pushes the package's movie one place on: with the package at index 4,
        // three files land at 4, 5 and 6 in their sorted order and the package moves to 7.
        siblings.insertObject(extractedValue, index++);
        controller.addCrawler(extractedValue);
    }

    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Clean Up Cached Images"));
    controller.deleteFolderIfEmptyAndSubfolderOfFolder(package, QString());
    // The disk decides, not a count of moved files: entries that were never listed, such as taboo
    // names, can also keep the folder there.
    if (!fileExistsAtPath(package)) {
        // Looked up by identity, since the insertions have shifted it.
        const qsizetype packageIndex = siblings.indexOfObjectIdenticalTo(value);
        if (packageIndex >= 0)
            siblings.removeObjectAtIndex(packageIndex);
    } else {
        // Fewer files play through it now: the crawler measures it again.
        controller.addCrawler(value);
    }
    controller.updateLibraryWithFrozenSelections();
    controller.saveLibrarySoon();
    controller.hideProgressSheetIfVisible();
    // Crawling goes on once for all the movies added above, after the library has been updated.
    controller.continueCrawling();
}
