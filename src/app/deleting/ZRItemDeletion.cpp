/*
 * Carries out one deletion, with run() as the fixed sequence: hold refreshes, sort the items,
 * collect the movies, ask, and only then edit playlists and the tree, stop playback and downloads,
 * move files and extend the blacklist. Once refreshes are held, every way out of run() passes
 * through finish(), which releases them and settles the frozen selections. m_confirmationShown
 * carries a fact from the first question to the second, m_pausedCurrentMovie remembers playback
 * that has to resume on Cancel, and m_removed keeps the result for removedItem().
 */
#include "app/deleting/ZRItemDeletion.h"

#include "app/ZRMainController.h"
#include "app/deleting/ZRDeletionAlerts.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/ZRMovieView.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

const QString kDeleteToAll = QStringLiteral("Delete If Trashing Fails (Apply To All)");
const QString kKeepToAll = QStringLiteral("Keep If Trashing Fails (Apply To All)");

// Reduces an item to the self that identity comparisons need, since a movie may be shown through a
// proxy. A value that is not a library item comes back unchanged.
ZRValue unproxied(const ZRValue& item)
{
    const auto node = ZRLibraryItemFromValue(item);
    return node ? node->unproxiedSelf() : item;
}

// The static playlists' entries below the Smart Groups storage, by the proxy that
// shows each: one walk, however many entries are deleted.
QHash<const void*, ZRDictionary> playlistsOfEntries(const ZRDictionary& smartGroups)
{
    QHash<const void*, ZRDictionary> playlists;
    // A std::function, because the lambda has to call itself for nested folders and playlists.
    std::function<void(const ZRDictionary&)> walk = [&](const ZRDictionary& record) {
        for (const ZRValue& child : ZRLibraryContainer::childrenOfRecord(record)) {
            if (ZRLibraryContainer::isContainerValue(child)) {
                // Smart groups are not entered, so only entries held by folders and static
                // playlists are recorded.
                if (!ZRLibraryContainer::fromValue(child).isSmartGroup())
                    walk(child.toDictionary());
            } else if (const auto movie = child.objectAs<ZRMovieRepresentationPrototype>();
                       movie && movie->isStaticPlaylistProxy()) {
                // The key is the proxy and not its movie, so the same movie listed in two
                // playlists keeps two separate entries.
                playlists.insert(ZRLibraryItemIdentity(child), record);
            }
        }
    };
    if (!smartGroups.isNil())
        walk(smartGroups);
    return playlists;
}

// Takes one occurrence of the ID out of the playlist. With the IDs A, B, A and the entry A, one A
// goes and the other stays.
void removeEntry(const ZRDeletionPlan::PlaylistEntry& entry)
{
    const QString key = QStringLiteral("Static Proxies");
    // The edit is made on a copy, which setObject then stores back in the record.
    ZRArray ids = entry.playlist.arrayForKey(key).copy();
    const qsizetype index = ids.indexOfObject(ZRValue(entry.uniqueID));
    // An ID that is no longer listed leaves the playlist untouched.
    if (index < 0)
        return;
    ids.removeObjectAtIndex(index);
    ZRDictionary playlist = entry.playlist;
    playlist.setObject(ids, key);
}
} // namespace

ZRItemDeletion::ZRItemDeletion(ZRMainController& controller, bool confirm, bool confirmTrash, bool updateUI)
    : m_controller(controller)
    , m_confirm(confirm)
    , m_confirmTrash(confirmTrash)
    , m_updateUI(updateUI)
{
}

bool ZRItemDeletion::run(const ZRArray& items)
{
    // 1.
    if (items.isNil() || items.isEmpty()) {
        if (m_updateUI)
            QApplication::beep();
        // Nothing is frozen or held yet, so this exit must not go through finish().
        return false;
    }
    // This freeze needs one matching lift: finish() does it directly or leaves it to the refresh
    // it schedules.
    if (m_updateUI)
        m_controller.freezeSelections();
    // Paired with releaseHeldRefreshes in finish(). A return added below that bypasses finish()
    // would leave refreshes held.
    m_controller.holdRefreshes();

    // 2. Decided here, acted on once the questions are answered.
    const ZRDeletionPlan plan = sortItems(items);
    // 3.
    if (!plan.removesOrBlacklists())
        return finish(actOnSortedItems(plan));

    // 4.
    ZRArray movies = ZRArray::create();
    ZRArray originals = ZRArray::create();
    // Only deleteList is collected, so movies that merely leave a playlist, get blacklisted or
    // stop converting are not in movies. A non-empty originals is what confirmRemoval takes as a
    // sign that movies came through proxies.
    m_controller.collectMovieRepresentations(movies, true, plan.deleteList, {}, false, false, true, &originals);
    // Pausing comes before the first question, which is why both cancelled paths below resume the
    // movie.
    pauseCurrentMovieWhenAmong(movies);
    // 5.
    if (!confirmRemoval(plan, !originals.isEmpty(), !movies.isEmpty())) {
        resumePausedMovie();
        return finish(false);
    }
    // 6.
    QStringList filesToTrash;
    QStringList keptFiles;
    // The second question also comes before any change, so its Cancel has nothing to undo. The
    // file paths are read here as well, while the movies are still in the tree.
    if (!chooseFilesToTrash(movies, &filesToTrash, &keptFiles)) {
        resumePausedMovie();
        return finish(false);
    }

    // The library is first changed here; from this point on the run no longer stops for an answer
    // of its own.
    bool changed = actOnSortedItems(plan);
    // 7.
    if (m_updateUI)
        closeCurrentMovieWhenDeleted(plan.deleteList);
    // The call stands left of the ||, so it runs even when changed is already true. Swapping the
    // operands would skip the removal after a playlist edit or a cancelled conversion.
    changed = removeFromTree(plan.deleteList) || changed;
    stopWhatDependsOn(movies);
    // 8.
    moveFilesToTrash(filesToTrash);
    // 9.
    QStringList blacklist = plan.blacklistPaths + keptFiles;
    if (!blacklist.isEmpty()) {
        m_controller.addBlacklistPaths(blacklist);
        changed = true;
    }
    return finish(changed);
}

ZRDeletionPlan ZRItemDeletion::sortItems(const ZRArray& items)
{
    const ZRDictionary conversions
        = m_controller.existingTopLevelStorage(QStringLiteral("Conversions"));
    // The map is built when the first static playlist entry turns up and reused for the others, so
    // a deletion without such entries walks nothing. The callback holds it by reference, which
    // works because the sorting calls it before returning and does not keep it.
    std::optional<QHash<const void*, ZRDictionary>> playlists;
    return ZRDeletionPlan::sortItems(items, ZRLibraryContainer::childrenOfRecord(conversions),
        [this, &playlists](const ZRValue& proxy) {
            if (!playlists)
                playlists = playlistsOfEntries(
                    m_controller.existingTopLevelStorage(QStringLiteral("Smart Groups")));
            return playlists->value(ZRLibraryItemIdentity(proxy));
        });
}

bool ZRItemDeletion::confirmRemoval(const ZRDeletionPlan& plan, bool someMoviesCameThroughProxies, bool collectedMovies)
{
    if (!m_confirm)
        return true;
    const ZRDeletionPlan::ConfirmationAlert alert
        = ZRDeletionPlan::alertForConfirmation(plan.confirmation(someMoviesCameThroughProxies, collectedMovies));
    // With the key set, m_confirmationShown stays false, and a Trash question that follows will
    // offer Cancel.
    if (defaults().boolForKey(alert.withoutConfirmationKey))
        return true;
    m_confirmationShown = true;
    switch (ZRDeletionAlerts::askConfirmation(alert, m_controller.mainWindow())) {
    case ZRDeletionAlerts::ConfirmationAnswer::Confirm:
        return true;
    case ZRDeletionAlerts::ConfirmationAnswer::ConfirmAlways:
        // The check box shows the opposite of the key: key true means box unchecked. If the
        // control is absent or not a button, the cast gives null and only the setting changes.
        defaults().setBool(true, alert.withoutConfirmationKey);
        if (auto* box = qobject_cast<QAbstractButton*>(m_controller.preferencesControl(alert.preferenceSwitch)))
            box->setChecked(false);
        return true;
    case ZRDeletionAlerts::ConfirmationAnswer::Cancel:
        break;
    }
    return false;
}

// A dry run of the first steps of run(), using the same sorting and collecting but holding no
// refreshes and showing no alert. The settings are tested first, which saves the collecting when
// no question could come.
bool ZRItemDeletion::wouldAskTrashQuestion(const ZRArray& items)
{
    if (!asksTrashQuestion())
        return false;
    ZRArray movies = ZRArray::create();
    m_controller.collectMovieRepresentations(movies, true, sortItems(items).deleteList, {}, false, false, true, nullptr);
    return !moviesInLibraryFolders(movies).isEmpty();
}

bool ZRItemDeletion::asksTrashQuestion() const
{
    // False does not mean that files stay. As long as the library folder is organized,
    // chooseFilesToTrash then picks them for the Trash without asking.
    return m_confirmTrash && !defaults().boolForKey(QStringLiteral("Do Not Organize Library Folder"))
        && !defaults().boolForKey(QStringLiteral("Move Files To Trash Without Confirmation"));
}

// The movies whose files lie inside the library folders (and exist).
ZRArray ZRItemDeletion::moviesInLibraryFolders(const ZRArray& movies)
{
    ZRArray inLibraryFolders = ZRArray::create();
    if (!movies.isEmpty())
        m_controller.collectMovieRepresentations(
            inLibraryFolders, true, movies, m_controller.libraryPaths(), false, false, true, nullptr);
    return inLibraryFolders;
}

// Fills at most one of the two lists, and returns false only for Cancel. Both stay empty when the
// library folder is not organized or none of the movies' files lie in it; the removal then goes on
// and leaves the files alone.
bool ZRItemDeletion::chooseFilesToTrash(const ZRArray& movies, QStringList* filesToTrash, QStringList* keptFiles)
{
    if (defaults().boolForKey(QStringLiteral("Do Not Organize Library Folder")))
        return true;
    const ZRArray inLibraryFolders = moviesInLibraryFolders(movies);
    if (inLibraryFolders.isEmpty())
        return true;
    QStringList files;
    for (const ZRValue& movie : inLibraryFolders)
        files.append(ZRLibraryItemFromValue(movie)->path());
    if (asksTrashQuestion()) {
        const QString names = m_controller.namesListForItems(inLibraryFolders, {}, false, QString());
        // Reads m_confirmationShown, so confirmRemoval must have run before.
        const bool offerCancel = ZRDeletionPlan::trashQuestionOffersCancel(m_confirm, m_confirmationShown);
        switch (ZRDeletionAlerts::askTrashQuestion(names, offerCancel, m_controller.mainWindow())) {
        case ZRDeletionAlerts::TrashAnswer::Cancel:
            return false;
        case ZRDeletionAlerts::TrashAnswer::KeepFiles:
            // Kept files are not offered again as new files of the library folder.
            *keptFiles = files;
            return true;
        // Leaves the switch for the assignment that also serves the case where no question is
        // asked.
        case ZRDeletionAlerts::TrashAnswer::MoveToTrash:
            break;
        }
    }
    *filesToTrash = files;
    return true;
}

void ZRItemDeletion::pauseCurrentMovieWhenAmong(const ZRArray& movies)
{
    // The current movie may be playing through a proxy, while the search in movies goes by
    // identity, so it is unproxied first.
    const ZRValue current = unproxied(m_controller.currentMovieRepresentation());
    if (current.isNil() || !m_controller.isPlaying() || movies.indexOfObjectIdenticalTo(current) < 0)
        return;
    m_controller.pause();
    m_pausedCurrentMovie = true;
}

void ZRItemDeletion::resumePausedMovie()
{
    // Only playback that this run paused is started again; a movie that was already paused stays
    // so.
    if (m_pausedCurrentMovie)
        m_controller.play();
    m_pausedCurrentMovie = false;
}

bool ZRItemDeletion::actOnSortedItems(const ZRDeletionPlan& plan)
{
    bool changed = false;
    for (const ZRValue& item : plan.conversionsToCancel) {
        // Used without a null test because sortItems lists an item here only after the same cast
        // succeeded and the movie was converting.
        const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
        m_controller.decrementLongTermNumberOfConversions();
        // The call comes first in the ||, so each conversion is cancelled even after an earlier
        // one reported a change.
        changed = movie->cancelConversionAndCleanUp(true, true) || changed;
    }
    for (const ZRDeletionPlan::PlaylistEntry& entry : plan.playlistEntries) {
        removeEntry(entry);
        changed = true;
    }
    return changed;
}

// Also catches a movie that goes with a container around it: if A plays inside folder F and only F
// is deleted, A is not in the set but its ancestor F is. It has to run before removeFromTree,
// while the ancestors can still be found.
void ZRItemDeletion::closeCurrentMovieWhenDeleted(const ZRArray& deleteList)
{
    const ZRValue current = m_controller.currentMovieRepresentation();
    if (current.isNil())
        return;
    QSet<const void*> doomed;
    for (const ZRValue& item : deleteList)
        doomed.insert(ZRLibraryItemIdentity(item));
    bool deleted = doomed.contains(ZRLibraryItemIdentity(current));
    if (!deleted) {
        for (const ZRValue& ancestor : m_controller.ancestorsOfLibraryItem(current))
            deleted = deleted || doomed.contains(ZRLibraryItemIdentity(ancestor));
    }
    if (deleted)
        closeCurrentMovie();
}

void ZRItemDeletion::closeCurrentMovie()
{
    // The presentation is ended while its movie is still chosen.
    if (m_controller.isPresenting())
        m_controller.togglePresentation(nullptr);
    m_controller.chooseNoMovie();
    // The paused movie is gone, so a later resume must not start playback.
    m_pausedCurrentMovie = false;
}

bool ZRItemDeletion::removeFromTree(const ZRArray& deleteList)
{
    // The items as their unproxied selves, storages and spacers left out; each is
    // taken from its sibling list in one walk of the tree (not one walk per item).
    QHash<const void*, ZRValue> doomed;
    for (const ZRValue& item : deleteList) {
        const auto node = ZRLibraryItemFromValue(item);
        if (!node || node->isSpacer() || !node->topLevelRole().isNull())
            continue;
        const ZRValue self = node->unproxiedSelf();
        // Keyed by the unproxied self, so a movie and its proxies in the same selection become one
        // entry.
        doomed.insert(ZRLibraryItemIdentity(self), self);
    }
    if (doomed.isEmpty())
        return false;
    // An alias of the member, so that removedItem() can answer after the run.
    QSet<const void*>& removed = m_removed;
    // Goes into the children before filtering the list itself. If folder F and the movie A inside
    // it are both to be deleted, A is taken from F first and then F from its parent, so both count
    // as removed and neither is logged below.
    std::function<void(const ZRArray&)> walk = [&](const ZRArray& siblings) {
        for (const ZRValue& node : siblings) {
            // Generated children of smart groups are never deleted by themselves.
            if (ZRLibraryContainer::isContainerValue(node) && !ZRLibraryContainer::fromValue(node).isSmartGroup())
                walk(ZRLibraryContainer::fromValue(node).rawChildren());
        }
        // The removal starts only after the loop over siblings has ended, so the list does not
        // change while it is being iterated. It must reach the tree's own list, so no copy() is
        // made here as in removeEntry.
        ZRArray list = siblings;
        list.mutableList().removeIf([&](const ZRValue& node) {
            const void* identity = ZRLibraryItemIdentity(node);
            if (!doomed.contains(identity))
                return false;
            removed.insert(identity);
            return true;
        });
    };
    // The walk starts with the children of each storage, so the storages themselves are never
    // candidates.
    for (const ZRValue& storage : m_controller.library()) {
        if (ZRLibraryContainer::isContainerValue(storage))
            walk(ZRLibraryContainer::fromValue(storage).rawChildren());
    }
    for (auto it = doomed.cbegin(); it != doomed.cend(); ++it) {
        // An item the walk did not meet is only logged; the rest of the deletion goes on.
        if (!removed.contains(it.key()))
            ZRLog(QStringLiteral("cannot delete <%1> ").arg(ZRLibraryItemFromValue(it.value())->displayName()));
    }
    return !removed.isEmpty();
}

// Works from the movies collected before the removal, because by now they may no longer be
// reachable through the tree.
void ZRItemDeletion::stopWhatDependsOn(const ZRArray& movies)
{
    const ZRValue current = unproxied(m_controller.currentMovieRepresentation());
    for (const ZRValue& value : movies) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            continue;
        // Closes a movie playing through a proxy when its original was deleted.
        // closeCurrentMovieWhenDeleted compares the item as shown and can miss that case.
        if (m_updateUI && value.isIdenticalTo(current))
            closeCurrentMovie();
        movie->cancelConversionAndCleanUp(false, m_updateUI);
        movie->cancelDownloadAndCleanUp(false, false, m_updateUI);
        m_controller.removeCrawler(value);
    }
    ZRMovieRepresentationOriginal::removeSavedImages(movies);
}

void ZRItemDeletion::moveFilesToTrash(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // Both apply-to-all keys are cleared before and after the loop, so an answer stored for one
    // batch cannot carry over to the next.
    defaults().removeObjectForKey(kDeleteToAll);
    defaults().removeObjectForKey(kKeepToAll);
    const QStringList folders = m_controller.libraryPaths();
    for (const QString& file : files) {
        // The last argument is true from two files upward. The parent folder is tried after each
        // successful move, so with two files in it, the second is the one that can leave it empty.
        if (moveFileToTrashOrDeleteWithoutAsking(file, false, files.size() > 1))
            m_controller.deleteFolderIfEmptyAndSubfolderOfFolders(stringByDeletingLastPathComponent(file), folders);
    }
    defaults().removeObjectForKey(kDeleteToAll);
    defaults().removeObjectForKey(kKeepToAll);
}

bool ZRItemDeletion::finish(bool changed)
{
    // 10. A refresh asked for while the alerts were open runs now, once.
    m_controller.releaseHeldRefreshes();
    if (!changed) {
        // No refresh is scheduled on this path, so the freeze made in run() is lifted directly.
        if (m_updateUI)
            m_controller.unfreezeSelections();
        return false;
    }
    m_controller.saveLibrarySoon();
    if (m_updateUI) {
        // The refresh once the event loop is idle lifts this deletion's freeze; one
        // already waiting does the refresh, and the freeze is lifted here.
        const QString refresh = QStringLiteral("updateLibraryWithFrozenSelections");
        if (ZRDelayedPerformer::hasPendingPerformRequest(&m_controller, refresh)) {
            m_controller.unfreezeSelections();
        } else {
            // The callback captures the controller and not this, because it runs from the event
            // loop, when this deletion object may be gone.
            ZRMainController* controller = &m_controller;
            ZRDelayedPerformer::performSelector(
                controller, refresh, [controller] { controller->updateLibraryWithFrozenSelections(); }, 0.0);
        }
        if (QWidget* player = m_controller.playerView())
            player->update();
    }
    return true;
}
