// File organisation of the library facet: movie files placed at the paths that
// mirror their groups, moving and copying files in, "Move To" and removing
// folders left empty.

#include "library/controller/ZRMainControllerLibrary.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRApplicationExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSet>
#include <QStandardPaths>
#include <QStyle>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// The "Move To" items carry their record {"Folder", "Items"} as their data (a
// ZRValue in the item's QVariant).

namespace {
// Decides where a movie's file belongs and keeps the disk and the library model in step. The core
// is updateFileLocationsWithBasePaths: it finds the chain of containers above each item, asks the
// movie for its path under that chain, and transfers the file through moveFileToPath or
// copyFileToPath, which both refuse a target that already exists. The movie gets its new URL from
// relocateMovie only after the transfer succeeded, so a failed one leaves it pointing at the old
// file. The menu commands work in a fixed order: files first, then the library refresh, then the
// save. Cancelling undoes nothing: files already transferred stay where they are and their movies
// already point there.
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
ZRMainController& controllerOf(ZRMainControllerLibrary* facet) { return static_cast<ZRMainController&>(*facet); }

// QFileInfo::exists() follows links and answers false for a dangling one, yet such a link still
// occupies the name. The second test makes it count as an entry.
bool entryExists(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// A folder tree, file by file; fails when any entry exists at the target.
bool copyTree(const QString& source, const QString& target)
{
    // A failure partway leaves what was copied so far at the target; removing it is up to the
    // caller, as copyFileToPath does.
    const QFileInfo info(source);
    // Links are tested first because isDir() and size() look through them: a link to a folder
    // would otherwise be copied as the whole folder.
    if (info.isSymLink()) {
        // The link as written: a relative link keeps pointing into the copy.
        char buffer[4096];
        const ssize_t length = ::readlink(QFile::encodeName(source).constData(), buffer, sizeof buffer);
        // readlink cuts a long link text off without an error, so a completely filled buffer may
        // be incomplete and counts as a failure. The longest accepted link text is 4095 bytes.
        if (length < 0 || size_t(length) >= sizeof buffer)
            return false;
        // readlink writes no terminating zero; the QByteArray built from the length supplies it.
        return ::symlink(QByteArray(buffer, length).constData(), QFile::encodeName(target).constData()) == 0;
    }
    if (!info.isDir()) {
        if (!QFile::copy(source, target))
            return false;
        // A copy whose size differs from the source counts as failed, so that moveFileToPath never
        // deletes an original on the strength of a short copy.
        return QFileInfo(target).size() == info.size();
    }
    // mkdir fails on an existing folder, so a tree is never merged into one that is already there.
    if (!QDir().mkdir(target))
        return false;
    // Hidden is needed for dot files and System for broken links and special files; an entry
    // missing from this list would be lost when a move deletes the source afterwards.
    const QStringList entries
        = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (!copyTree(source + QLatin1Char('/') + entry, target + QLatin1Char('/') + entry))
            return false;
    return true;
}

// A link to a folder is removed as a link; without the isSymLink test the contents of the folder
// it points to would be deleted.
bool removeTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// Endings of folders that filterAliases treats like movie files. They are compared without regard
// to case.
const QStringList kSequenceSuffixes { QStringLiteral(".moviesequence"), QStringLiteral(".mseq"), QStringLiteral(".mms"),
    QStringLiteral(".tms") };
} // namespace

// --- Moving and copying files ---

bool ZRMainControllerLibrary::copyFileToPath(const QString& source, const QString& target)
{
    // Because the target was absent here, whatever is found there after a failed copy is taken to
    // be this copy's own remains and may be deleted below.
    if (entryExists(target) || !entryExists(source))
        return false;
    // A copier set in m_organisationFileCopier replaces copyTree entirely, but its leftovers are
    // cleaned up in the same way.
    const bool copied = m_organisationFileCopier ? m_organisationFileCopier(source, target) : copyTree(source, target);
    if (!copied && entryExists(target))
        removeTree(target); // a partial copy never stays behind
    return copied;
}

// Tries the cheapest way first: an atomic rename, then a hard link or plain rename, then copy and
// delete. On false a single file is still at its source; on true the target is complete, though
// remains of a source folder may be left behind.
bool ZRMainControllerLibrary::moveFileToPath(const QString& source, const QString& target)
{
    if (entryExists(target) || !entryExists(source))
        return false;
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    const bool isFolder = QFileInfo(source).isDir() && !QFileInfo(source).isSymLink();
    // RENAME_NOREPLACE lets the kernel check the target and rename in one step, so a file that
    // appears after the check above is not overwritten.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Saved at once, since later calls may overwrite errno, and the value decides below which
    // fallback is tried.
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the no-replace rename: a hard link never replaces a
        // file; a folder cannot be linked, and the target was checked just now.
        const bool done = isFolder ? ::rename(from.constData(), to.constData()) == 0
                                   : ::link(from.constData(), to.constData()) == 0;
        // Read again because the fallback may itself fail with EXDEV, which must still lead to the
        // copy below.
        error = errno;
        // After the link the file has two names. If the old one cannot be removed, the new one is
        // taken away again, so a failed move does not leave the file in both places.
        if (done && !isFolder && ::unlink(from.constData()) != 0) {
            ::unlink(to.constData());
            return false;
        }
        if (done)
            return true;
    }
    // Only a move between file systems is worth a copy. Other errors, such as EEXIST or EACCES,
    // end here with the source untouched.
    if (error != EXDEV)
        return false;
    // Across file systems: copy, and remove the original only after a whole copy.
    if (!copyFileToPath(source, target))
        return false;
    if (removeTree(source))
        return true;
    if (isFolder) {
        // Part of the folder may be gone already: the whole copy is the one to keep.
        ZRLog(QStringLiteral("cannot remove <%1> after copying it to <%2>").arg(source, target));
        return true;
    }
    // The original file is still whole where it was: the copy goes again.
    removeTree(target);
    return false;
}

// Changes only the movie's URL and touches no file, so the file must already be at the target. A
// value that is not a movie is ignored.
void ZRMainControllerLibrary::relocateMovie(const ZRValue& movie, const QString& target)
{
    const auto representation = movie.objectAs<ZRMovieRepresentationPrototype>();
    if (!representation)
        return;
    // An open movie keeps its pool entry: setURL moves it to the new URL.
    representation->setURL(QUrl::fromLocalFile(target));
}

bool ZRMainControllerLibrary::organisationWasCancelled()
{
    // Without a hook nothing counts as cancelled here; the progress sheet's Cancel button is
    // checked separately by the callers.
    return m_organisationCancelHook && m_organisationCancelHook();
}

// --- The walk ---

namespace {
// The chains of the wanted items (their first places, depth first, as
// ancestorsOfLibraryItem finds them: parent first), from one walk of the tree.
void collectChains(const ZRArray& list, QList<ZRValue>& path, QSet<const void*>& wanted,
    QHash<const void*, ZRArray>& chains)
{
    for (const ZRValue& element : list) {
        // Once the last wanted item is found, the walk stops at every level instead of visiting
        // the rest of the tree.
        if (wanted.isEmpty())
            return;
        // Removing the identity on the first hit makes the first place win when an item occurs
        // several times.
        if (const void* identity = ZRLibraryItemIdentity(element); identity && wanted.remove(identity)) {
            ZRArray chain = ZRArray::create();
            // The path runs from the outermost container inward and is reversed here: for a movie
            // in B, inside A, inside Library, the path is Library, A, B and the chain B, A,
            // Library.
            for (auto ancestor = path.crbegin(); ancestor != path.crend(); ++ancestor)
                chain.addObject(*ancestor);
            chains.insert(identity, chain);
        }
        if (!ZRLibraryContainer::isContainerValue(element))
            continue;
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(element);
        path.append(container.record());
        collectChains(container.rawChildren(), path, wanted, chains);
        path.removeLast();
    }
}

// Whether the item's place is searched among its parent's search results too.
bool isFoundAmongSearchResults(const ZRValue& node)
{
    // Such movies are kept out of the shared walk, which goes through raw children only, and are
    // looked up one by one with ancestorsOfLibraryItem.
    const auto movie = node.objectAs<ZRMovieRepresentationPrototype>();
    return movie && (movie->isSearchResultProxy() || movie->isOnlineItem());
}
} // namespace

void ZRMainControllerLibrary::updateFileLocations(const ZRArray& items, const ZRArray& ancestors, bool organize,
    bool move, bool copy, ZRArray* preflightCollection, const QString& showProgress, const ZRDate& startDate)
{
    if (!organize && !move && !copy)
        return;
    updateFileLocationsWithBasePaths(
        items, ancestors, organize, move, copy, preflightCollection, showProgress, startDate, libraryPaths());
}

bool ZRMainControllerLibrary::updateFileLocationsWithBasePaths(const ZRArray& items, const ZRArray& ancestors,
    bool organize, bool move, bool copy, ZRArray* preflightCollection, const QString& showProgress,
    const ZRDate& startDate, const QStringList& basePaths)
{
    ZRMainController& controller = controllerOf(this);
    const qsizetype n = items.count();
    // A sheet the caller has already opened is used from the first item on, without the two-second
    // wait below.
    bool sheetShown = controller.isProgressSheetVisible();

    // Each item's chain: the one given when the item is among its first element's
    // raw children (or among the storages for an empty chain), else found; the
    // items not given one are found together, in one walk of the tree.
    const ZRArray siblings
        = ancestors.count() > 0 ? ZRLibraryContainer::fromValue(ancestors.objectAtIndex(0)).rawChildren() : library();
    QList<ZRArray> chains(n);
    QSet<const void*> wanted;
    for (qsizetype index = 0; index < n; ++index) {
        const auto libraryItem = ZRLibraryItemFromValue(items.objectAtIndex(index));
        if (!libraryItem)
            continue;
        // The work is done on the original behind a proxy, so that the chain and the new URL
        // belong to the movie itself.
        const ZRValue node = libraryItem->unproxiedSelf();
        // A nil ancestors array means the chains are unknown and must be found; an empty one means
        // the items are top-level storages. The membership test keeps a given chain from being
        // applied to an item that is not directly under it.
        if (!ancestors.isNil() && siblings.indexOfObjectIdenticalTo(node) >= 0)
            chains[index] = ancestors;
        else if (isFoundAmongSearchResults(node))
            chains[index] = ancestorsOfLibraryItem(node);
        else if (const void* identity = ZRLibraryItemIdentity(node))
            wanted.insert(identity);
    }
    QHash<const void*, ZRArray> found;
    if (!wanted.isEmpty()) {
        QList<ZRValue> path;
        collectChains(library(), path, wanted, found);
    }
    for (qsizetype index = 0; index < n; ++index) {
        const ZRValue item = items.objectAtIndex(index);
        const auto libraryItem = ZRLibraryItemFromValue(item);
        if (!libraryItem)
            continue;
        const ZRValue node = libraryItem->unproxiedSelf();

        if (!showProgress.isEmpty()) {
            // Short runs show no sheet: it appears only once two seconds have passed since
            // startDate.
            if (!sheetShown && ZRDate::now().secondsSince1970 - startDate.secondsSince1970 >= 2.0) {
                controller.showProgressSheetWithStatus(QString(), false, controller.mainWindow(), true);
                sheetShown = true;
            }
            if (sheetShown) {
                // Dividing by n + 1 keeps the bar below 100 until the closing call after the loop:
                // four items show 20, 40, 60 and 80 percent.
                controller.setProgressSheetStatus(
                    stringWithIndexCountAndName(showProgress, index + 1, n, libraryItem->displayName()),
                    int(std::floor(100.0 * double(index + 1) / double(n + 1))));
                // The sheet's Cancel button closes the sheet.
                QCoreApplication::processEvents();
                // Events were just processed, so a sheet that is gone now means Cancel was
                // pressed.
                if (!controller.isProgressSheetVisible() || organisationWasCancelled())
                    return false;
            } else if (organisationWasCancelled()) {
                return false;
            }
        }

        // A nil entry marks an item whose chain was left to the walk; a chain that was given or
        // looked up is used as it is, even when empty.
        const ZRArray chain = chains.at(index).isNil() ? found.value(ZRLibraryItemIdentity(node)) : chains.at(index);

        if (ZRLibraryContainer::isContainerValue(node)) {
            ZRLibraryContainer container = ZRLibraryContainer::fromValue(node);
            // A smart group's children are the result of its evaluation, not a place of their own,
            // so the group gives its movies no path.
            if (container.isSmartGroup())
                continue;
            const QString role = container.topLevelRole();
            // Ordinary groups have an empty role and are entered. Of the storages with a role only
            // these three are, so Downloads, for example, is skipped.
            if (!role.isEmpty() && role != QLatin1String("Library") && role != QLatin1String("Temporary")
                && role != QLatin1String("Smart Groups"))
                continue;
            // Parent first, as in collectChains. Since the node is the chain's first element, the
            // nested call finds its children among the siblings and needs no walk of the tree.
            ZRArray childChain = ZRArray::create();
            childChain.addObject(node);
            childChain.addObjectsFromArray(chain);
            // The empty progress text keeps nested calls from moving the bar or checking for
            // Cancel; both happen only between the items of the outermost list.
            if (!updateFileLocationsWithBasePaths(container.filteredChildren(), childChain, organize, move, copy,
                    preflightCollection, QString(), ZRDate(), basePaths))
                return false;
            continue;
        }

        const auto movie = node.objectAs<ZRMovieRepresentationPrototype>();
        // Files of the external media libraries belong to those libraries.
        if (!movie || !movie->canMove())
            continue;
        const QString path = movie->path();
        if (path.isEmpty() || movie->isMissing())
            continue;
        QString basePath;
        const QString supposed
            = movie->supposedPathForLibraryAncestors(chain, false, false, false, basePaths, &basePath, true, false);
        if (supposed.isEmpty() || isEqualToPath(supposed, path))
            continue;
        bool isFileMatch = false;
        bool isAliasMatch = false;
        const QString target = movie->availablePathForLibraryAncestors(
            chain, false, false, false, basePaths, &basePath, true, &isFileMatch, &isAliasMatch);
        if (target.isEmpty() || isFileMatch)
            continue;
        // The base path chosen for the target decides which flag applies: a file already below it
        // moves only with organize, one outside it only with move or copy. A file inside is never
        // copied.
        const bool inside = isEqualToOrChildOfPath(path, basePath);
        const bool moveIt = inside ? organize : move;
        const bool copyIt = !inside && copy;
        if (!moveIt && !copyIt)
            continue;
        // In a preflight the movies are only collected. This must stay ahead of the alias removal,
        // the first step that changes the disk.
        if (preflightCollection) {
            preflightCollection->addObject(node);
            continue;
        }
        // The alias occupies the very name the file is to get, and both transfer methods refuse a
        // taken target, so it has to go first.
        if (isAliasMatch && !QFile::remove(target)) {
            ZRLog(QStringLiteral("cannot remove retired alias at <%1>").arg(target));
            continue;
        }
        if (moveIt) {
            if (!moveFileToPath(path, target)) {
                ZRLog(QStringLiteral("cannot move <%1> to <%2>").arg(path, target));
                continue;
            }
            // For a file that came from outside the base path this does nothing, as its old folder
            // is not below that path.
            deleteFolderIfEmptyAndSubfolderOfFolder(stringByDeletingLastPathComponent(path), basePath);
        } else if (!copyFileToPath(path, target)) {
            ZRLog(QStringLiteral("cannot copy <%1> to <%2>").arg(path, target));
            continue;
        }
        // After a copy too the movie points to the new file; the original stays on disk, but the
        // movie no longer refers to it.
        relocateMovie(node, target);
    }
    if (!showProgress.isEmpty() && sheetShown)
        controller.setProgressSheetStatus(QString(), 100);
    return true;
}

void ZRMainControllerLibrary::updateLibraryFileLocations(QObject*)
{
    updateFileLocations(library(), ZRArray(), true, false, false, nullptr, QString(), ZRDate());
    // The second argument is false because the files have just been organised; true would make the
    // refresh run the same walk again.
    updateLibraryAndInvalidateDependencies(true, false, true);
    saveLibrary();
}

namespace {
enum class BringIn { Move, Copy };
}

// Runs the walk twice: first to collect the movies that would be transferred, then, after the user
// agrees, over just those movies to transfer them.
static void bringOutsideFilesIn(ZRMainControllerLibrary& facet, BringIn mode,
    const std::function<int(const QString&, const QString&, const QStringList&)>& ask)
{
    ZRMainController& controller = static_cast<ZRMainController&>(facet);
    const bool copy = mode == BringIn::Copy;
    ZRArray collected = ZRArray::create();
    const ZRArray roots { facet.libraryStorageMoviesSection(), facet.temporaryStorage() };
    facet.updateFileLocations(roots, ZRArray(), false, !copy, copy, &collected, QString(), ZRDate());
    if (collected.count() == 0)
        return;
    const QString names = controller.namesListForItems(collected, QStringList(), false, QString());
    const QString title = copy ? ZRLocalizedString("Copy Files to Library Folder?")
                               : ZRLocalizedString("Move Files to Library Folder?");
    const QString text = copy
        ? ZRLocalizedString("The following files are currently located outside your library folder:\n\n%@\n\nDo you "
                            "want to copy them to your library folder?\n\nPlease note that - depending on the size of "
                            "those files - this operation might take some time and consume a significant amount of "
                            "disk space.")
        : ZRLocalizedString("The following files are currently located outside your library folder:\n\n%@\n\nDo you "
                            "want to move them to your library folder?");
    const QStringList buttons { copy ? ZRLocalizedString("Copy Files") : ZRLocalizedString("Move Files"),
        ZRLocalizedString("Cancel") };
    // The answer is the index of the button, so anything but 0, the first one, leaves files and
    // library unchanged.
    if (ask(title, QString(text).replace(QLatin1String("%@"), names), buttons) != 0)
        return;
    // A copy shows the sheet at once, while a move shows it only when it takes longer than two
    // seconds.
    if (copy)
        controller.showProgressSheetWithStatus(QString(), false, controller.mainWindow(), true);
    facet.updateFileLocations(collected, ZRArray(), false, !copy, copy, nullptr,
        copy ? ZRLocalizedString("Copying movie %d of %d: %@") : ZRLocalizedString("Moving movie %d of %d: %@"),
        ZRDate::now());
    // Reached after a cancelled run as well: the files transferred until then have new URLs, which
    // must be refreshed and saved.
    controller.hideProgressSheetIfVisible();
    facet.updateLibraryAndInvalidateDependencies(true, false, true);
    facet.saveLibrary();
}

void ZRMainControllerLibrary::moveAllToLibraryFolder(QObject*)
{
    bringOutsideFilesIn(*this, BringIn::Move,
        [this](const QString& m, const QString& t, const QStringList& b) { return runLibraryAlert(m, t, b); });
}

void ZRMainControllerLibrary::copyAllToLibraryFolder(QObject*)
{
    bringOutsideFilesIn(*this, BringIn::Copy,
        [this](const QString& m, const QString& t, const QStringList& b) { return runLibraryAlert(m, t, b); });
}

// --- "Move To" ---

bool ZRMainControllerLibrary::addMoveToLibraryFolderMenuItemsForMovieRepresentations(
    const ZRArray& movies, QMenu* menu, bool createSubmenu)
{
    if (!menu)
        return false;
    // Only library folders that exist as folders now are offered, which leaves out those on an
    // unmounted volume.
    QStringList candidates;
    for (const QString& folder : libraryPaths())
        if (QFileInfo(folder).isDir())
            candidates.append(folder);
    QStringList targets;
    ZRArray moving = ZRArray::create();
    // Each movie once, however often the list names it (a set: selections are large).
    QSet<const void*> movingIdentities;
    for (const ZRValue& value : movies) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie || !movie->canMove())
            continue;
        const QString path = movie->path();
        if (path.isEmpty() || !entryExists(path))
            continue;
        bool movable = false;
        for (const QString& folder : candidates) {
            // A folder becomes a target as soon as one movie lies outside it. With movie A in
            // folder 1 and B in folder 2, both folders are offered and both items carry A and B;
            // moveToLibraryFolder then skips the movie already in the chosen folder.
            if (isEqualToOrChildOfPath(path, folder))
                continue;
            if (!targets.contains(folder))
                targets.append(folder);
            movable = true;
        }
        if (movable && !movingIdentities.contains(movie.get())) {
            movingIdentities.insert(movie.get());
            moving.addObject(value);
        }
    }
    // Nothing has been added to the menu up to here, so false also means the menu is unchanged.
    if (targets.isEmpty())
        return false;
    std::sort(targets.begin(), targets.end(),
        [](const QString& a, const QString& b) { return ZRSortReadablePaths(a, b) < 0; });
    QMenu* into = menu;
    if (createSubmenu) {
        into = newSubmenu(menu, ZRLocalizedString("Move To"), QStringLiteral("Move To"));
        addSubmenuItem(menu, ZRLocalizedString("Move to Library Folder"), into);
    }
    const QIcon folderIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    for (const QString& folder : targets) {
        QAction* action = addActionItem(into, readablePathRepresentation(folder), &controllerOf(this),
            QStringLiteral("moveToLibraryFolder"), [this](QAction* item) { moveToLibraryFolder(item); });
        action->setIcon(folderIcon);
        setRepresentedObject(action, ZRDictionary { { QStringLiteral("Folder"), folder }, { QStringLiteral("Items"), moving } });
    }
    return true;
}

void ZRMainControllerLibrary::moveToLibraryFolder(QObject* menuItem)
{
    auto* action = qobject_cast<QAction*>(menuItem);
    if (!action)
        return;
    const ZRDictionary represented = representedObject(action).toDictionary();
    const QString folder = represented.stringForKey(QStringLiteral("Folder"));
    const ZRArray movies = represented.arrayForKey(QStringLiteral("Items"));
    if (folder.isEmpty() || movies.count() == 0)
        return;
    ZRMainController& controller = controllerOf(this);

    // The run state lives in memory, so a crash cannot leave the search for new
    // files switched off.
    m_movingToLibraryFolder = true;
    controller.showProgressSheetWithStatus(QString(), false, controller.mainWindow(), true);
    qint64 total = 0;
    for (const ZRValue& value : movies)
        if (const auto movie = value.objectAs<ZRMovieRepresentationPrototype>())
            total += qMax<qint64>(0, QFileInfo(movie->path()).size());
    ZRArray moved = ZRArray::create();
    qint64 before = 0;
    const qsizetype count = movies.count();
    for (qsizetype index = 0; index < count; ++index) {
        const auto movie = movies.objectAtIndex(index).objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            continue;
        const QString path = movie->path();
        // Without any bytes to count, the movies count instead.
        const double fraction = total > 0 ? double(before) / double(total) : double(index) / double(count);
        before += qMax<qint64>(0, QFileInfo(path).size());
        controller.setProgressSheetStatus(
            stringWithIndexCountAndName(ZRLocalizedString("Moving movie %d of %d: %@"), index + 1, count, movie->displayName()),
            int(100.0 * fraction));
        updateApplicationImageWithTopCount(int(count - index), 0, fraction, false);
        QCoreApplication::processEvents();
        if (!controller.isProgressSheetVisible() || organisationWasCancelled())
            break;
        if (!movie->canMove() || path.isEmpty() || isEqualToOrChildOfPath(path, folder))
            continue;
        // The movie currently open is closed and released before its file is moved away.
        if (controller.currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>() == movie) {
            controller.chooseNoMovie();
            movie->releaseMovie();
            if (controller.mainWindow())
                controller.mainWindow()->update();
        }
        // The file goes to the top level of the folder under its own name, without its groups'
        // subfolders; the refresh below may place it deeper.
        const QString target = availablePath(folder + QLatin1Char('/') + QFileInfo(path).fileName());
        if (!moveFileToPath(path, target)) {
            ZRLog(QStringLiteral("cannot move <%1> to <%2>").arg(path, target));
            continue;
        }
        relocateMovie(movies.objectAtIndex(index), target);
        moved.addObject(movies.objectAtIndex(index));
    }
    if (moved.count() > 0) {
        controller.setProgressSheetStatus(ZRLocalizedString("Cleaning up"), 100);
        // The selections are frozen around the refresh because it rebuilds the lists they refer
        // to.
        controller.freezeSelections();
        // The second argument makes the refresh organise the files as well, unless "Do Not
        // Organize Library Folder" is set, so the moved movies end up at the paths of their
        // groups.
        updateLibraryAndInvalidateDependencies(true, true, true);
        controller.unfreezeSelections();
        saveLibrary();
        for (const ZRValue& value : moved)
            if (const auto movie = value.objectAs<ZRMovieRepresentationPrototype>())
                movie->setOriginalURLFileAttributes();
    }
    // Reset before the detection below is started, since the flag stands for the search being
    // switched off.
    m_movingToLibraryFolder = false;
    if (!defaults().boolForKey(QStringLiteral("Do Not Check For Non-Library Files")))
        controller.autoDetectAndIncludeNonLibraryFiles();
    controller.hideProgressSheetIfVisible();
    updateApplicationImageWithTopCount(0, 0, -1.0, false);
}

// --- Removing emptied folders and stray aliases ---

bool ZRMainControllerLibrary::deleteFolderIfEmptyAndSubfolderOfFolders(
    const QString& folder, const QStringList& basePaths)
{
    // Climbs upward as long as folders can be removed. With the base /lib and the folder /lib/A/B,
    // B goes first, then A if that left it empty, and the climb ends at /lib, which is itself
    // never removed.
    QString current = folder;
    bool removedAny = false;
    for (;;) {
        if (!basePaths.isEmpty()) {
            for (const QString& base : basePaths)
                if (!isEqualToOrChildOfPath(current, base) || isEqualToPath(current, base))
                    return removedAny;
        }
        if (!removeFolderIfVirtuallyEmpty(current))
            return removedAny;
        removedAny = true;
        // Without a base there is no limit to the climb, so only the given folder is removed.
        if (basePaths.isEmpty())
            return true;
        current = stringByDeletingLastPathComponent(current);
    }
}

bool ZRMainControllerLibrary::deleteFolderIfEmptyAndSubfolderOfFolder(const QString& folder, const QString& basePath)
{
    return deleteFolderIfEmptyAndSubfolderOfFolders(
        folder, basePath.isEmpty() ? QStringList() : QStringList { basePath });
}

void ZRMainControllerLibrary::filterAliases(const QStringList& aliases, const QString& folder)
{
    // System is what makes QDir list broken links, which are among the aliases to be removed. The
    // list is complete before the loop starts, so deleting entries does not disturb it.
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QString path = folder + QLatin1Char('/') + name;
        const QFileInfo info(path);
        // Links are told apart before isDir() is asked, as that follows them: the recursion would
        // otherwise leave the folder and delete links elsewhere.
        if (!info.isSymLink()) {
            if (info.isDir())
                filterAliases(aliases, path);
            continue;
        }
        bool pointsAtFolder = false;
        const QString target = resolvedAliasPathOrNil(path, &pointsAtFolder);
        // A link to an ordinary folder is kept even when it is not listed. One to a folder such as
        // Film.MSEQ is treated like a link to a movie file and has to be listed to stay.
        if (pointsAtFolder
            && std::none_of(kSequenceSuffixes.begin(), kSequenceSuffixes.end(),
                [&](const QString& suffix) { return target.endsWith(suffix, Qt::CaseInsensitive); }))
            continue;
        // The comparison is by exact text, so the caller's list must spell its paths as the
        // folder, a slash and the entry's name.
        if (aliases.contains(path))
            continue;
        if (!QFile::remove(path))
            ZRLog(QStringLiteral("cannot remove filtered alias <%1>").arg(path));
    }
    // While movies are loading, the temporary folder is kept even if it is empty now.
    const bool isTemporaryFolder = isEqualToPath(folder, temporaryStoragePathByCreatingIfNecessary(false));
    if (isTemporaryFolder && ZRMovieRepresentationPrototype::isLoading())
        return;
    // Subfolders were handled by the recursion above, so those left empty are already gone when
    // their parent is checked. The movies folder itself is the base and stays.
    deleteFolderIfEmptyAndSubfolderOfFolder(folder, frontRowMoviesPath());
}

QString ZRMainControllerLibrary::frontRowMoviesPath()
{
    // "~/Movies" here is the desktop's videos folder, as for the default library.
    QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (movies.isEmpty())
        movies = stringByExpandingTildeInPath(QStringLiteral("~/Videos"));
    // Creates the folder with any missing parents and does nothing if it exists, so asking for the
    // path has an effect on the disk. The result is not checked.
    QDir().mkpath(movies);
    return movies;
}
