/*
 * Decides whether dragged items may be dropped at a proposed parent and index, and whether the
 * drop copies or moves them. operation() first settles the drop that makes a new playlist, then
 * gathers the facts about the place once in a Target and puts each item still in the tree to
 * allowsItem, which passes it on to the movie or the container rules. One refused item refuses the
 * whole drag. Items from outside the library have their own static check at the end, which uses no
 * Target.
 */
#include "app/dragging/ZRDragOperationRule.h"

#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItem.h"
#include "library/items/ZRListID.h"
#include "platform/values/ZRUserDefaults.h"

namespace {
const QString kSmartGroups = QStringLiteral("Smart Groups");

ZRDictionary existingStorage(ZRMainController& controller, const QString& role)
{
    return controller.existingTopLevelStorage(role);
}

// Compares by identity and not by equal content; a nil array contains nothing.
bool containsIdentical(const ZRArray& array, const ZRValue& value)
{
    return !array.isNil() && array.indexOfObjectIdenticalTo(value) >= 0;
}
} // namespace

// What the rule knows of the proposed place.
struct ZRDragOperationRule::Target {
    ZRDictionary parent;
    ZRArray parentAncestors;
    ZRDictionary storage; // R: the storage at the top of [P, its ancestors]
    bool storageIsSmart = false;
    bool storageIsTemporary = false;
    bool smartPlaylistsFolder = false; // F
    bool parentIsSmart = false;
    bool parentIsManual = false;
    bool hasBranch = false; // B
    // Whether the view and its display mode let movies land at this index at all; allowsMovie
    // tests it before anything else.
    bool moviesMayBePlaced = false;
    bool preventMovingOriginalsViaProxy = false;
    // -1 means onto the parent itself; 0 and above is a position between its children.
    qsizetype index = -1;
};

ZRDragOperationRule::ZRDragOperationRule(ZRMainController& controller, ZRItemPlaces& places)
    : m_controller(controller)
    , m_places(places)
{
}

ZRDragOperation ZRDragOperationRule::operation(
    const ZRArray& items, const ZRDictionary& parent, qsizetype index, bool inOutlineView, ZRDictionary* createPlaylist)
{
    if (items.isNil() || items.isEmpty())
        return ZRDragOperation::None;
    const ZRDictionary smartStorage = existingStorage(m_controller, kSmartGroups);
    // Onto the Playlists storage, or onto nothing: a new playlist of the items.
    if (index == -1 && (inOutlineView || createPlaylist)
        && (parent.isNil() || (!smartStorage.isNil() && parent.isIdenticalTo(smartStorage)))) {
        // A caller that only wants to know the operation may pass null. Otherwise it gets the
        // storage for the new playlist, and smartGroupStorage() is asked only when none exists
        // yet.
        if (createPlaylist)
            *createPlaylist = smartStorage.isNil() ? m_controller.smartGroupStorage() : smartStorage;
        return ZRDragOperation::Copy;
    }

    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    Target target;
    target.parent = parent;
    target.index = index;
    target.preventMovingOriginalsViaProxy = defaults.boolForKey(QStringLiteral("Prevent Moving Of Originals Via Proxy"));
    if (!parent.isNil()) {
        ZRLibraryContainer container(parent);
        if (!ZRLibraryContainer::isContainerValue(parent) || container.isOnlineItem())
            return ZRDragOperation::None;
        target.parentAncestors = m_controller.ancestorsOfLibraryItem(parent);
        // Nil and empty differ here: nil refuses the drop, while empty means that the parent is
        // itself a storage.
        if (target.parentAncestors.isNil())
            return ZRDragOperation::None;
        // The last ancestor is the topmost one, so for a parent with the ancestors folder and
        // Library this gives Library.
        target.storage = target.parentAncestors.isEmpty() ? parent : target.parentAncestors.lastObject().toDictionary();
        target.storageIsSmart = target.storage.isIdenticalTo(smartStorage);
        target.storageIsTemporary = target.storage.isIdenticalTo(existingStorage(m_controller, QStringLiteral("Temporary")));
        // Only places in the Smart Groups, Temporary and Library storages take drops.
        if (!target.storageIsSmart && !target.storageIsTemporary
            && !target.storage.isIdenticalTo(existingStorage(m_controller, QStringLiteral("Library"))))
            return ZRDragOperation::None;
        target.smartPlaylistsFolder = target.storageIsSmart && !parent.isIdenticalTo(target.storage)
            && parent.boolForKey(QStringLiteral("Smart Playlists Folder"));
        target.parentIsSmart = container.isSmartGroup();
        // Manual means sorted by list index, the one order in which a dropped position has a
        // meaning.
        target.parentIsManual = container.sortCriterionAccordingToNonVolatileAncestor(nullptr, true) == ZRGroupListIndex;
        target.hasBranch = !parent.dictionaryForKey(QStringLiteral("Subdivision Branch")).isNil();
    }
    const int mode = defaults.integerForKey(QStringLiteral("Source List Display Mode"));
    // In the outline view, a position between rows takes movies only in mode 1, or in mode 0 below
    // Temporary. At index 2 in mode 0, a parent in Library gives false and one in Temporary gives
    // true. Without a parent there is no storage, so movies are refused.
    target.moviesMayBePlaced = !target.storage.isNil()
        && (!inOutlineView || index == -1 || mode == 1 || (target.storageIsTemporary && mode == 0));

    // Shared by all items and only ever set to true, so one movie that must be copied makes the
    // whole drop a copy.
    bool copy = false;
    bool allAlreadyChildren = true;
    qsizetype inTree = 0;
    for (const ZRValue& item : items) {
        // Items that left the tree while the drag went on (timers run in its loop)
        // do not count.
        const ZRItemPlaces::Place place = m_places.placeOf(item);
        if (!place.isInTree())
            continue;
        ++inTree;
        if (!allowsItem(item, place, target, items.count() == 1, copy))
            return ZRDragOperation::None;
        allAlreadyChildren = allAlreadyChildren && !parent.isNil() && place.parent.isIdenticalTo(parent);
    }
    // Dropping items onto the parent they are already in changes nothing. With an index of 0 or
    // more the same items may still be reordered, so that case passes.
    if (inTree == 0 || (index == -1 && allAlreadyChildren))
        return ZRDragOperation::None;
    return copy ? ZRDragOperation::Copy : ZRDragOperation::Move;
}

// Applies the rules common to movies and containers before the specific ones. For a single item at
// index 2 of the target parent, drops at 2 and 3 are refused, while 1 and 4 go on to the next
// rules. Several items are not tested this way.
bool ZRDragOperationRule::allowsItem(
    const ZRValue& item, const ZRItemPlaces::Place& place, const Target& target, bool single, bool& copy) const
{
    const auto libraryItem = ZRLibraryItemFromValue(item);
    if (!libraryItem || libraryItem->isOnlineItem())
        return false;
    const bool isMovie = ZRLibraryContainer::isMovieValue(item);
    // Items of another media library are accepted only as movies, and only in a smart playlists
    // folder.
    if (libraryItem->isILifeItem() && !(target.smartPlaylistsFolder && isMovie))
        return false;
    // One item dropped just above or below itself would not move.
    if (single && target.index >= 0 && !target.parent.isNil() && place.parent.isIdenticalTo(target.parent)
        && place.index <= target.index && target.index <= place.index + 1)
        return false;
    return isMovie ? allowsMovie(item, place, target, copy) : allowsContainer(item, place, target);
}

bool ZRDragOperationRule::allowsMovie(
    const ZRValue& item, const ZRItemPlaces::Place& place, const Target& target, bool& copy) const
{
    if (!target.moviesMayBePlaced)
        return false;
    const auto movie = ZRLibraryItemFromValue(item);
    const bool fromParent = place.parent.isIdenticalTo(target.parent);
    if (target.storageIsSmart) {
        // Neither case sets copy, so a drop into a smart group is reported as a move.
        if (target.parentIsSmart) {
            // A reordering inside a manual smart group, or tagging by a subgroup's branch.
            return (target.parentIsManual && target.index != -1 && fromParent) || (target.hasBranch && target.index == -1);
        }
        // The storage itself holds no movies; a drop onto it that should make a playlist was
        // already answered in operation().
        if (target.parent.isIdenticalTo(target.storage) || !movie->isMovieRepresentation())
            return false;
        // A movie from elsewhere stays where it was and is added to the playlist, while one from
        // this playlist only changes its position.
        if (!fromParent)
            copy = true;
        return true;
    }
    // Outside the playlists, moving a proxy would move its original, which the user's setting can
    // forbid.
    return !(movie->isProxy() && target.preventMovingOriginalsViaProxy);
}

bool ZRDragOperationRule::allowsContainer(const ZRValue& item, const ZRItemPlaces::Place& place, const Target& target) const
{
    if (target.parent.isNil() || target.parentIsSmart)
        return false;
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
    const ZRDictionary record = container.record();
    // Storages and library sections keep their place.
    if (!container.topLevelRole().isEmpty() || record.containsKey(QStringLiteral("Library Section")))
        return false;
    const ZRDictionary smartStorage = existingStorage(m_controller, kSmartGroups);
    const bool fromSmartStorage = !smartStorage.isNil() && place.storage().isIdenticalTo(smartStorage);
    // Generated subgroups cannot be moved at all, and a smart group only when it comes from the
    // Smart Groups storage.
    if (container.isSubsmartGroup() || (container.isSmartGroup() && !fromSmartStorage))
        return false;
    // A plain container with children may not cross between the Smart Groups storage and the
    // others, in either direction; an empty one may.
    if (!container.isSmartGroup() && fromSmartStorage != target.storageIsSmart && !container.rawChildren().isEmpty())
        return false;
    // Never into itself or below itself.
    return !record.isIdenticalTo(target.parent) && !containsIdentical(target.parentAncestors, item);
}

// The check for items that are not in the library yet. No parent, or one that is not a container,
// is accepted. A static playlist is refused, because it is no smart group and lies in neither
// Library nor Temporary.
bool ZRDragOperationRule::shouldDragExternalItemsToProposedParent(ZRMainController& controller, const ZRValue& parent)
{
    if (parent.isNil() || !ZRLibraryContainer::isContainerValue(parent))
        return true;
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(parent);
    const ZRDictionary storage = controller.topLevelAncestorOfItem(parent);
    const auto isStorage = [&](const QString& role) {
        const ZRDictionary existing = existingStorage(controller, role);
        // The nil test keeps a missing storage from matching a parent whose own storage was not
        // found.
        return !existing.isNil() && storage.isIdenticalTo(existing);
    };
    // A smart group takes outside items only with a subdivision branch, the same condition under
    // which allowsMovie lets a movie be dropped onto one.
    if (container.isSmartGroup())
        return isStorage(kSmartGroups) && !container.record().dictionaryForKey(QStringLiteral("Subdivision Branch")).isNil();
    return isStorage(QStringLiteral("Library")) || isStorage(QStringLiteral("Temporary"));
}
