/*
 * Carries out a drop by editing the library's raw child lists in place. drop() clears the state of
 * the last drop and hands library items to dropDraggedItems(), which may turn to makePlaylist(),
 * and anything else to dropFromOutside(). Both paths note their items with addDropped() and
 * collect those to be filed in m_organiseList. organise() reads the two at the end, so it must run
 * after the lists have changed.
 */
#include "app/dragging/ZRLibraryDrop.h"

#include "acquisition/opening/ZRMutableArrayExtensions.h"
#include "app/ZRMainController.h"
#include "app/ZRMimeDataExtensions.h"
#include "app/dragging/ZRDragOperationRule.h"
#include "app/dragging/ZRItemPlaces.h"
#include "browser/ZRMovieOutlineView.h"
#include "foundation/ZRArrayExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItem.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieRepresentationProxy.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QHash>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {
const QString kStaticProxies = QStringLiteral("Static Proxies");
const QString kSubdivisionBranch = QStringLiteral("Subdivision Branch");

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The parent's "Static Proxies", stored empty first when it has none.
ZRArray staticProxiesOf(ZRDictionary parent)
{
    ZRArray list = parent.arrayForKey(kStaticProxies);
    if (list.isNil()) {
        list = ZRArray::create();
        parent.setObject(list, kStaticProxies);
    }
    return list;
}

// Items taken out of their lists, gathered per list and removed in one pass each.
class Removals {
public:
    // Lists are told apart by the address of their data, so two handles to one list share an
    // entry. Nothing is removed yet: while the caller still walks the items, the indexes in their
    // places have to keep matching the untouched lists.
    void add(const ZRArray& list, const ZRValue& item)
    {
        auto known = m_indexes.constFind(list.list().constData());
        if (known == m_indexes.constEnd()) {
            known = m_indexes.insert(list.list().constData(), m_lists.size());
            m_lists.push_back({ list, {} });
        }
        m_lists[known.value()].items.insert(ZRLibraryItemIdentity(item));
    }
    void apply()
    {
        for (Entry& entry : m_lists) {
            QList<ZRValue>& list = entry.list.mutableList();
            // Items are compared by identity, so another item with equal contents stays in the
            // list.
            list.removeIf([&entry](const ZRValue& item) { return entry.items.contains(ZRLibraryItemIdentity(item)); });
        }
    }

private:
    struct Entry {
        ZRArray list;
        QSet<const void*> items;
    };
    std::vector<Entry> m_lists;
    QHash<const void*, size_t> m_indexes;
};

// The unique IDs of the list's movies in order, then those of the earlier IDs that
// are not among them.
ZRArray rebuiltStaticProxies(const ZRArray& children, const ZRArray& earlier)
{
    // With the movies B, A in the list and the earlier IDs A, C, B the result is B, A, C: the list
    // gives the order, and C is kept although no child stands for it. Containers among the
    // children are passed over, and a repeated ID counts once.
    ZRArray ids = ZRArray::create();
    QSet<QString> seen;
    for (const ZRValue& child : children) {
        if (!ZRLibraryContainer::isMovieValue(child))
            continue;
        const QString id = ZRLibraryItemFromValue(child)->uniqueLibraryID();
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.addObject(id);
        }
    }
    for (const ZRValue& id : earlier) {
        if (!seen.contains(id.toString())) {
            seen.insert(id.toString());
            ids.addObject(id);
        }
    }
    return ids;
}

bool ancestryContains(const ZRArray& ancestors, const ZRDictionary& container)
{
    // Nil ancestors, as for an item that is not in the tree, and a nil container both answer
    // false.
    return !container.isNil() && !ancestors.isNil() && ancestors.indexOfObjectIdenticalTo(container) >= 0;
}
} // namespace

ZRLibraryDrop::ZRLibraryDrop(ZRMainController& controller)
    : m_controller(controller)
{
}

qsizetype ZRLibraryDrop::dropIndexInRawArray(const ZRArray& raw, qsizetype index, const ZRArray& filtered)
{
    // For raw children a, b, c, d displayed as d, b, the index 1 means b and gives the raw index
    // 1, while the index 2 is past the displayed end and gives 4.
    if (index < 0)
        return 0;
    if (filtered.isNil() || index >= filtered.count())
        return raw.count();
    const qsizetype position = raw.indexOfObjectIdenticalTo(filtered.objectAtIndex(index));
    return position < 0 ? 0 : position;
}

bool ZRLibraryDrop::drop(const QList<QUrl>& fileURLs, const QMimeData* dragged, qsizetype index,
    const ZRArray& siblings, const ZRDictionary& parent, bool dropOnParent)
{
    // Crawling waits until the drop is done; a gate that was closed stays closed.
    const bool mayContinueCrawling = m_controller.mayContinueCrawling();
    m_controller.setMayContinueCrawling(false);
    m_moveOrCopyToLibrary = defaults().boolForKey(QStringLiteral("Move/Copy To Library"));
    // These three belong to one drop. Nil target ancestors mean "not worked out yet", so leaving
    // the old chain here would file the new items under the last drop's parent.
    m_organiseList = ZRArray::create();
    m_dropped.clear();
    m_targetAncestors = ZRArray();
    const ZRArray items = libraryItems(dragged);
    // Only a nil list leads to the outside path; a list of library items that is empty is still
    // handled as a drag from the library.
    const bool changed = !items.isNil() ? dropDraggedItems(items, index, siblings, parent, dropOnParent)
                                        : dropFromOutside(fileURLs, dragged, index, siblings, parent);
    m_controller.setMayContinueCrawling(mayContinueCrawling);
    return changed;
}

bool ZRLibraryDrop::dropDraggedItems(
    const ZRArray& items, qsizetype index, ZRArray siblings, const ZRDictionary& parent, bool dropOnParent)
{
    // The rule and the loop below share one set of places, so lists indexed while the operation is
    // decided need no second search.
    ZRItemPlaces places(m_controller);
    ZRDragOperationRule rule(m_controller, places);
    ZRDictionary playlistStorage;
    const ZRDragOperation operation = rule.operation(items, parent, index, false, &playlistStorage);
    if (operation == ZRDragOperation::None)
        return false;
    // A storage was answered, so the drop makes a new playlist in it and does not touch the
    // siblings.
    if (!playlistStorage.isNil()) {
        // The movies stay where they are.
        for (const ZRValue& item : items) {
            if (const ZRItemPlaces::Place place = places.placeOf(item); place.isInTree())
                addDropped(item, place.ancestors);
        }
        const bool changed = makePlaylist(items, playlistStorage);
        if (changed)
            organise(parent);
        return changed;
    }
    // This comes before staticProxiesOf(), which may write to the parent, so that a drop without a
    // target list leaves the parent as it was.
    if (siblings.isNil())
        return false;

    // From here on a non-nil static list is the sign that the drop copies; it stays nil for a
    // move.
    ZRArray staticList = operation == ZRDragOperation::Copy ? staticProxiesOf(parent) : ZRArray();
    ZRLibraryContainer container(parent);
    const bool parentIsSmart = !parent.isNil() && container.isSmartGroup();
    const ZRDictionary branch = parent.dictionaryForKey(kSubdivisionBranch);
    const ZRDictionary temporary = m_controller.existingTopLevelStorage(QStringLiteral("Temporary"));
    // Holds the IDs the playlist has already and grows in the loop, so a movie that is dropped
    // again, or is in the drag twice, gets no second proxy.
    QSet<QString> inStaticList;
    for (const ZRValue& id : staticList)
        inStaticList.insert(id.toString());

    // A negative index and one past the end both append. The position counts in the list as it is
    // before anything is taken out.
    const qsizetype at = index < 0 ? siblings.count() : std::min(index, siblings.count());
    qsizetype takenBeforeAt = 0;
    bool changed = false;
    bool reorderedSmartGroup = false;
    Removals removals;
    ZRArray inserted = ZRArray::create();
    for (const ZRValue& item : items) {
        const ZRItemPlaces::Place place = places.placeOf(item);
        if (!place.isInTree())
            continue; // it left the tree while the drag went on
        if (place.list.isIdenticalTo(siblings)) {
            // A reordering: onto the parent it stays where it is.
            if (dropOnParent)
                continue;
            // An item of the target list is taken out and put back at the new position. Those that
            // stood before the position are counted, because their removal shifts it.
            removals.add(siblings, item);
            takenBeforeAt += place.index < at ? 1 : 0;
            inserted.addObject(item);
            addDropped(item, targetAncestors(parent));
            reorderedSmartGroup = reorderedSmartGroup || parentIsSmart;
            changed = true;
            continue;
        }
        // The order of a smart group's own items can be changed above, but items from elsewhere
        // are never inserted into its list. Without a branch there is nothing to tag them with,
        // and they are skipped.
        if (parentIsSmart) {
            // A generated subgroup tags what is dropped on it; nothing moves.
            if (!branch.isNil()) {
                ZRLibraryItemFromValue(item)->addTagValuesFromSubdivisionBranch(branch);
                addDropped(item, place.ancestors);
                changed = true;
            }
            continue;
        }
        ZRValue node = item;
        ZRItemPlaces::Place nodePlace = place;
        // What is moved or copied is the original behind a proxy, so its place is looked up in
        // turn; the place of the proxy says nothing about the list the original is in.
        if (const auto libraryItem = ZRLibraryItemFromValue(item); libraryItem->isProxy()) {
            node = libraryItem->proxyOriginal();
            nodePlace = places.placeOf(node);
        }
        const auto movie = node.objectAs<ZRMovieRepresentationPrototype>();
        if (!staticList.isNil() && movie) {
            const QString id = movie->uniqueLibraryID();
            // No proxy is asked for when the ID is already in the playlist. A null answer is
            // treated the same way, and the movie is left out.
            const auto proxy = inStaticList.contains(id) ? nullptr : movie->staticPlaylistProxy();
            if (!proxy)
                continue;
            inStaticList.insert(id);
            inserted.addObject(ZRValue(proxy));
            // The original does not move, so it is noted under the ancestors it has now and not
            // under the playlist.
            if (nodePlace.isInTree())
                addDropped(node, nodePlace.ancestors);
            changed = true;
            continue;
        }
        // An original outside the tree has no list it could be taken from.
        if (!nodePlace.isInTree())
            continue;
        removals.add(nodePlace.list, node);
        // The original of a dragged proxy may be in the target list already, even though the proxy
        // was not, so it can shift the position too.
        if (nodePlace.list.isIdenticalTo(siblings))
            takenBeforeAt += nodePlace.index < at ? 1 : 0;
        inserted.addObject(node);
        addDropped(node, targetAncestors(parent));
        changed = true;
        // Only what leaves the Temporary storage is filed into the library folder, and not the
        // storage itself. The ancestors were read before the move, so they still tell where the
        // node came from.
        if (m_moveOrCopyToLibrary && staticList.isNil() && !node.isIdenticalTo(temporary)
            && ancestryContains(nodePlace.ancestors, temporary))
            m_organiseList.addObject(node);
    }
    // Removal comes first and the position is corrected after it. Dragging a and b to index 3 of
    // a, b, c, d takes out two items before the position, so they go in at 3 - 2 = 1 of c, d,
    // which gives c, a, b, d.
    removals.apply();
    QList<ZRValue>& target = siblings.mutableList();
    // One insertion opens all the slots, which are then filled, so the items behind them are
    // shifted only once.
    target.insert(at - takenBeforeAt, inserted.count(), ZRValue());
    std::copy(inserted.list().begin(), inserted.list().end(), target.begin() + (at - takenBeforeAt));
    // The sequence is handed on only now, when the siblings hold the new order.
    if (reorderedSmartGroup)
        m_controller.storeSequence(siblings, parent);
    // The IDs are rebuilt after each copy, and after a move that changed a parent with the "Smart
    // Playlists Folder" key, so that they follow the order of the children.
    if (!staticList.isNil() || (changed && parent.containsKey(QStringLiteral("Smart Playlists Folder")))) {
        if (staticList.isNil())
            staticList = staticProxiesOf(parent);
        // The temporary copy is needed because the parent is const here. IDs without a child in
        // the list stay at the end.
        ZRDictionary(parent).setObject(rebuiltStaticProxies(siblings, staticList), kStaticProxies);
    }
    // This has to follow the edits of the list and of the IDs; the top level has no record to
    // invalidate.
    if (!parent.isNil())
        container.invalidateChildren();
    if (changed)
        organise(parent);
    return changed;
}

bool ZRLibraryDrop::makePlaylist(const ZRArray& items, const ZRDictionary& storage)
{
    ZRArray movies = ZRArray::create();
    m_controller.collectMovieRepresentations(movies, true, items, QStringList(), true, true, true, nullptr);
    ZRArray ids = ZRArray::create();
    QStringList names;
    QSet<QString> seen;
    // Each movie gives its name to the search for a common prefix, but a repeated ID is stored
    // only once.
    for (const ZRValue& movie : movies) {
        const auto item = ZRLibraryItemFromValue(movie);
        names << item->displayName();
        if (!seen.contains(item->uniqueLibraryID())) {
            seen.insert(item->uniqueLibraryID());
            ids.addObject(item->uniqueLibraryID());
        }
    }
    QString name = commonPrefix(names);
    // A common beginning of no or one character is too short for a name.
    if (name.size() < 2)
        name = ZRLocalizedString("Untitled Playlist");
    // The playlist is made from IDs alone; no child list is stored in the new record.
    const ZRDictionary playlist { { QStringLiteral("Type"), QStringLiteral("Container") },
        { QStringLiteral("Name"), name }, { kStaticProxies, ids } };
    m_controller.addAndSelectItem(playlist, storage, nullptr);
    // The outline starts renaming it once the drop and its refresh are done.
    if (QPointer<ZRMovieOutlineView> outline = m_controller.libraryList()) {
        // A delay of zero runs this on a later turn of the event loop. The outline may be gone by
        // then, so it is the timer's context and is also held by a guarded pointer.
        QTimer::singleShot(0, outline, [outline, playlist] {
            if (outline)
                outline->selectAndRenameItem(playlist);
        });
    }
    return true;
}

bool ZRLibraryDrop::dropFromOutside(const QList<QUrl>& fileURLs, const QMimeData* dragged, qsizetype index,
    ZRArray siblings, ZRDictionary parent)
{
    // Promised files cannot be received (docs/drag-and-drop.md): a URL beside a promise
    // is taken, a promise alone brings nothing.
    const QList<QUrl> trackURLs = ZRDroppedITunesTrackURLs(dragged);
    const QList<QUrl> fileNames = ZRDroppedFileURLs(dragged);
    const QUrl webURL = ZRDroppedWebURL(dragged);
    if (fileURLs.isEmpty() && trackURLs.isEmpty() && fileNames.isEmpty() && webURL.isEmpty())
        return false;
    const ZRDictionary branch = parent.dictionaryForKey(kSubdivisionBranch);
    // A generated subgroup is no target for new files, so parent, list and index are all
    // redirected to the end of the downloads container. The branch was read before that, since it
    // is still needed for tagging.
    if (!branch.isNil()) {
        parent = m_controller.downloadsContainer();
        siblings = ZRLibraryContainer(parent).rawChildren();
        index = siblings.count();
    }
    const auto pathsOf = [](const QList<QUrl>& urls) {
        QStringList paths;
        for (const QUrl& url : urls) {
            // Addresses that are not local files have no path and are dropped here; web addresses
            // come in through their own source.
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        return paths;
    };
    QList<QUrl> urls;
    ZRArray items = ZRArray::create();
    // The sources are tried in this order and the first that gives something ends the search. A
    // drag that offers the same movie as a file and as a web address therefore adds it once.
    const bool obtained = addMovieURLsFromPaths(urls, pathsOf(fileURLs), QString(), &items)
        || addMovieURLs(urls, trackURLs) || addMovieURLsFromPaths(urls, pathsOf(fileNames), QString(), &items)
        || (!webURL.isEmpty() && addMovieURLs(urls, { webURL }));
    if (!obtained)
        return false;
    // The comparison answers a negative number, zero or a positive one, while std::sort needs a
    // strict "less than", hence the test against zero.
    std::sort(urls.begin(), urls.end(), [](const QUrl& a, const QUrl& b) { return ZRSortURLs(a, b) < 0; });
    ZRArray added = ZRArray::create();
    if (!m_controller.addLibraryItems(items, urls, siblings, siblings, index, &added))
        return false;
    if (!branch.isNil()) {
        for (const ZRValue& movie : added)
            ZRLibraryItemFromValue(movie)->addTagValuesFromSubdivisionBranch(branch);
    }
    // When the paths gave ready items, these are what is noted and filed; otherwise it is the
    // movies just made from the addresses.
    const ZRArray newItems = items.isEmpty() ? added : items;
    for (const ZRValue& item : newItems)
        addDropped(item, targetAncestors(parent));
    const ZRDictionary temporary = m_controller.existingTopLevelStorage(QStringLiteral("Temporary"));
    const bool topLevel = siblings.isIdenticalTo(m_controller.library());
    // Nothing that lands in the Temporary storage is filed. The parent is tested by itself, since
    // its own ancestors do not include it.
    if (m_moveOrCopyToLibrary && !parent.isIdenticalTo(temporary)
        && (topLevel || !ancestryContains(m_controller.ancestorsOfLibraryItem(parent), temporary)))
        m_organiseList.addObjectsFromArray(newItems);
    organise(parent);
    return true;
}

void ZRLibraryDrop::addDropped(const ZRValue& item, const ZRArray& ancestors)
{
    // Neighbours with the same ancestors array share a run. Ancestors X, X, Y, X give three runs,
    // as only the last run is looked at; this keeps the order of the items.
    if (m_dropped.empty() || !m_dropped.back().ancestors.isIdenticalTo(ancestors))
        m_dropped.push_back({ ZRArray::create(), ancestors });
    m_dropped.back().items.addObject(item);
}

ZRArray ZRLibraryDrop::targetAncestors(const ZRDictionary& parent)
{
    // The chain is worked out once and the parent is not compared on later calls, so one drop must
    // always pass the same parent. Answering the same array each time also lets addDropped() put
    // all moved items into one run.
    if (m_targetAncestors.isNil()) {
        m_targetAncestors = ZRArray::create();
        if (!parent.isNil()) {
            m_targetAncestors.addObject(parent);
            m_targetAncestors.addObjectsFromArray(m_controller.ancestorsOfLibraryItem(parent));
        }
    }
    return m_targetAncestors;
}

void ZRLibraryDrop::organise(const ZRDictionary& parent)
{
    // The list is only filled when the "Move/Copy To Library" setting is on, so that setting needs
    // no second test.
    if (!m_organiseList.isEmpty()) {
        // They were moved into the target list.
        const ZRArray ancestors = targetAncestors(parent);
        // The value 1 copies the files, any other value moves them.
        const bool copy = defaults().integerForKey(QStringLiteral("Move/Copy To Library Mode")) == 1;
        ZRArray collected = ZRArray::create();
        m_controller.updateFileLocations(m_organiseList, ancestors, false, !copy, copy, &collected, QString(), ZRDate());
        // The first call collects and has no status text. The second, with the text, is made only
        // if something was collected, so a drop with nothing to file shows no progress.
        if (!collected.isEmpty()) {
            if (copy)
                m_controller.showProgressSheetWithStatus(QString(), false, m_controller.mainWindow(), true);
            m_controller.updateFileLocations(m_organiseList, ancestors, false, !copy, copy, nullptr,
                copy ? ZRLocalizedString("Copying movie %d of %d: %@") : ZRLocalizedString("Moving movie %d of %d: %@"),
                ZRDate::now());
            m_controller.hideProgressSheetIfVisible();
        }
    }
    const bool organize = !defaults().boolForKey(QStringLiteral("Do Not Organize Library Folder"));
    // With both conditions met, one call covers the whole library from the top level, where the
    // ancestors are empty. Otherwise only the dropped items are passed on, run by run, and this
    // happens even when organising is switched off.
    if (organize && defaults().boolForKey(QStringLiteral("_ud_frafniic"))) {
        m_controller.updateFileLocations(
            m_controller.library(), ZRArray::create(), organize, false, false, nullptr, QString(), ZRDate());
    } else {
        for (const DroppedRun& run : m_dropped)
            m_controller.updateFileLocations(run.items, run.ancestors, organize, false, false, nullptr, QString(), ZRDate());
    }
    // The lists have changed even if no file had to move, so saving does not depend on the
    // branches above.
    m_controller.saveLibrarySoon();
}
