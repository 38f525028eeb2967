// Drag and drop: the drag sources' data, what a drag may do over the grid, the
// group list and the library outline, and the drop (docs/drag-and-drop.md). The rule
// and the drop itself live in src/app/dragging/.

#include "app/ZRMainControllerApplication.h"

#include "app/ZRMainController.h"
#include "app/ZRMimeDataExtensions.h"
#include "app/dragging/ZRDragOperationRule.h"
#include "app/dragging/ZRItemPlaces.h"
#include "app/dragging/ZRLibraryDrop.h"
#include "app/outline/ZRLibraryOutlineModel.h"
#include "browser/ZRGroupTableView.h"
#include "kit/events/ZRCurrentEvent.h"
#include "library/items/ZRItemArray.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRListID.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTreeView>

#include <algorithm>

namespace {
// The cast goes down from base to derived class without a check, so it holds only for a facet that
// is part of a ZRMainController. A facet standing alone would give undefined behaviour.
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// A query of blanks counts as no query: "  " splits into no words and gives false, while " red
// car" gives two words and true. Both validating methods for the shown group turn a drop away on
// true.
bool hasQueryWords(ZRLibraryContainer& group)
{
    return !group.query().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).isEmpty();
}

// Only the presence of the dictionary counts, not its contents. A smart group that has one can
// take items dropped onto it as a whole, though not at a position.
bool hasBranch(const ZRDictionary& container)
{
    return !container.dictionaryForKey(QStringLiteral("Subdivision Branch")).isNil();
}

// Whether the group's children may be placed by hand now.
bool staysPositioned(ZRLibraryContainer& group)
{
    // The form with true must hold in every case. After that, either the order in force is
    // ZRGroupListIndex or the form with false must hold as well. On false, the validating methods
    // give up the position and aim at the whole container.
    return group.canRearrangeChildrenInTheory(true)
        && (group.sortCriterionAccordingToNonVolatileAncestor(nullptr, true) == ZRGroupListIndex
            || group.canRearrangeChildrenInTheory(false));
}

// The index in the raw children for an index among the displayed ones.
qsizetype rawIndexFor(ZRLibraryContainer& group, qsizetype displayedIndex, const ZRArray& displayed)
{
    // The index names a gap between rows, not a row, so the mirror is count - index without a
    // further 1. With 5 rows shown descending, the top gap 0 becomes 5, gap 1 becomes 4 and the
    // bottom gap 5 becomes 0.
    const qsizetype index = group.sortsDescendingAccordingToNonVolatileAncestor() ? displayed.count() - displayedIndex
                                                                                : displayedIndex;
    return ZRLibraryDrop::dropIndexInRawArray(group.rawChildren(), index, displayed);
}
// Drops with the selections frozen; a change refreshes the library and the views
// (the group list too when asked and its window shows).
bool dropWithRefresh(ZRMainController& controller, const QDropEvent& info, qsizetype index, const ZRArray& siblings,
    const ZRDictionary& parent, bool dropOnParent, bool reloadGroupList)
{
    // Each way out must end the freeze: a failed drop releases it, and a successful one unfreezes
    // after the update. A new early return between the two needs its own release.
    controller.freezeSelections();
    // The URL list is empty because the dragged content comes from the event's mime data.
    if (!controller.dropFileURLs({}, info.mimeData(), index, siblings, parent, dropOnParent)) {
        controller.releaseFrozenSelections();
        return false;
    }
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    // The reload comes before the unfreeze, so the selections stay frozen while the rows change. A
    // list of another class, without a window or in a hidden window is passed over.
    if (auto* groupList = qobject_cast<ZRGroupTableView*>(controller.groupList());
        reloadGroupList && groupList && groupList->window() && groupList->window()->isVisible())
        groupList->reloadData();
    controller.unfreezeSelections();
    controller.updateButtons();
    if (QWidget* playerView = controller.playerView())
        playerView->update();
    return true;
}
} // namespace

// --- Drag sources ---

QMimeData* ZRMainControllerApplication::outlineViewWriteItemsToPasteboard(QTreeView* outlineView, const ZRArray& items)
{
    // The check covers the whole array: if canDragOrDeleteItems refuses it, nothing is written,
    // not even the items that might be dragged alone.
    if (items.isNil() || items.isEmpty() || !canDragOrDeleteItems(items))
        return nullptr;
    // Nothing here keeps the pointer, so the object belongs to the caller. This holds for the
    // table's method below too.
    auto* data = new QMimeData;
    setLibraryItems(data, items, outlineView);
    return data;
}

QMimeData* ZRMainControllerApplication::tableViewWriteRowsWithIndexesToPasteboard(
    QAbstractItemView* table, const QList<int>& rows, const QString& pressedColumn)
{
    // With the left button down or dragging, a press in the GroupListRating column gives no data,
    // so moving the mouse there cannot turn into a row drag. For other event kinds the column is
    // not considered.
    const ZRCurrentEvent::Kind kind = ZRCurrentEvent::current().kind;
    if ((kind == ZRCurrentEvent::Kind::LeftMouseDown || kind == ZRCurrentEvent::Kind::LeftMouseDragged)
        && pressedColumn == QLatin1String("GroupListRating"))
        return nullptr;
    const ZRArray items = groupListItemsForIndexSet(rows);
    if (items.isNil() || items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    setLibraryItems(data, items, table);
    return data;
}

// Clears the free function's cache and the places kept here together, so the next drag starts from
// fresh data. The leading :: in the call matters: without it the method would call itself without
// end.
void ZRMainControllerApplication::invalidateDraggedLibraryItemsCache()
{
    ::invalidateDraggedLibraryItemsCache();
    m_dragPlaces.reset();
    m_dragPlacesItems = ZRArray();
}

// --- The rule ---

ZRItemPlaces& ZRMainControllerApplication::dragPlaces(const ZRArray& items)
{
    // One drag hovers over many places: where its items stand is found once.
    if (!m_dragPlaces || !m_dragPlacesItems.isIdenticalTo(items)) {
        // The cache is keyed by the identity of the array, not by its contents. Another array with
        // equal items builds the places anew, and a change inside the same array goes unnoticed
        // until invalidateDraggedLibraryItemsCache runs.
        m_dragPlaces = std::make_shared<ZRItemPlaces>(controllerOf(this));
        m_dragPlacesItems = items;
    }
    // The reference is good until the places are rebuilt for another array or reset, so it should
    // be used within the call and not stored.
    return *m_dragPlaces;
}

// Parents are compared by identity. A nil array, which is what an external drag yields, gives
// false; an empty array that is not nil gives true, because all_of holds for an empty range.
bool ZRMainControllerApplication::allComeFrom(const ZRArray& items, const ZRDictionary& parent)
{
    if (items.isNil())
        return false;
    ZRItemPlaces& places = dragPlaces(items);
    return std::all_of(items.begin(), items.end(),
        [&](const ZRValue& item) { return places.placeOf(item).parent.isIdenticalTo(parent); });
}

// An index of -1 stands for the parent as a whole, without a position. The outline serves only as
// a yes or no here, and createPlaylist may be null when the caller has no use for a new playlist's
// storage. Callers compare the result with Qt's drop actions.
int ZRMainControllerApplication::operationForDraggingLibraryItems(const ZRArray& items, const ZRDictionary& parent,
    qsizetype index, QTreeView* outlineView, ZRDictionary* createPlaylist)
{
    ZRDragOperationRule rule(controllerOf(this), dragPlaces(items));
    return int(rule.operation(items, parent, index, outlineView != nullptr, createPlaylist));
}

bool ZRMainControllerApplication::shouldDragExternalItemsWithTypes(const QMimeData* types, const ZRValue& parent)
{
    // One of the three kinds of data is enough, and missing data is refused. The parent is looked
    // at only after this test, so unusable data never reaches the rule.
    if (!types
        || !(types->hasUrls() || types->hasFormat(QStringLiteral("text/x-moz-url"))
            || types->hasFormat(ZRITunesTrackPasteboardType())))
        return false;
    return ZRDragOperationRule::shouldDragExternalItemsToProposedParent(controllerOf(this), parent);
}

qsizetype ZRMainControllerApplication::dropIndexInRawArray(const ZRArray& raw, qsizetype index, const ZRArray& filtered)
{
    return ZRLibraryDrop::dropIndexInRawArray(raw, index, filtered);
}

bool ZRMainControllerApplication::dropFileURLs(const QList<QUrl>& fileURLs, const QMimeData* draggedItems,
    qsizetype index, const ZRArray& siblings, const ZRDictionary& parent, bool dropOnParent)
{
    ZRLibraryDrop drop(controllerOf(this));
    return drop.drop(fileURLs, draggedItems, index, siblings, parent, dropOnParent);
}

// --- The grid ---

int ZRMainControllerApplication::validateGroupViewDrop(const QDropEvent& info)
{
    ZRLibraryContainer group = ZRLibraryContainer::fromValue(m_groupItemsParent);
    if (group.isNil() || hasQueryWords(group))
        return Qt::IgnoreAction;
    // Flattening blocks drops on ordinary groups only; a smart group goes on to the rule whatever
    // the setting says.
    if (!group.isSmartGroup() && defaults().boolForKey(QStringLiteral("Flatten Group Contents")))
        return Qt::IgnoreAction;
    const ZRArray items = libraryItems(info.mimeData());
    // The grid offers no insertion place, hence -1. Library items are judged by the rule and may
    // get any of its actions, while external data can only be copied or refused.
    if (!items.isNil())
        return operationForDraggingLibraryItems(items, group.record(), -1, nullptr, nullptr);
    return shouldDragExternalItemsWithTypes(info.mimeData(), group.record()) ? Qt::CopyAction : Qt::IgnoreAction;
}

bool ZRMainControllerApplication::acceptGroupViewDrop(const QDropEvent& info)
{
    ZRMainController& controller = controllerOf(this);
    ZRLibraryContainer group = ZRLibraryContainer::fromValue(m_groupItemsParent);
    if (group.isNil())
        return false;
    // The count of raw children as index means after the last one: with 4 children the drop gets
    // index 4. The group list is not reloaded from here.
    const ZRArray children = group.rawChildren();
    return dropWithRefresh(controller, info, children.count(), children, group.record(), true, false);
}


// --- The group list ---

int ZRMainControllerApplication::tableViewValidateDrop(
    QAbstractItemView* table, const QDropEvent& info, int& row, ZRTableViewDropOperation& operation)
{
    ZRMainController& controller = controllerOf(this);
    ZRLibraryContainer group = ZRLibraryContainer::fromValue(m_groupItemsParent);
    if (!table || table != controller.groupList() || group.isNil() || hasQueryWords(group))
        return Qt::IgnoreAction;
    const ZRArray items = libraryItems(info.mimeData());
    // Rewrites the caller's row and operation, which retargets the proposed drop from a gap
    // between rows to the table as a whole.
    const auto onWholeTable = [&] {
        row = -1;
        operation = ZRTableViewDropOperation::On;
    };
    if (group.isSmartGroup()) {
        // External data has nil items, so this is false for it and a smart group can take such
        // data only through its branch.
        const bool fromGroup = allComeFrom(items, group.record());
        // A smart group reaches the positioning code below only when its own items are dropped
        // between rows and it allows rearranging. Every other drop needs the branch and goes onto
        // the whole table.
        if (!(fromGroup && operation == ZRTableViewDropOperation::Above && group.canRearrangeChildrenInTheory(true))) {
            if (!hasBranch(group.record()))
                return Qt::IgnoreAction;
            onWholeTable();
            if (!items.isNil())
                return operationForDraggingLibraryItems(items, group.record(), -1, nullptr, nullptr);
            return shouldDragExternalItemsWithTypes(info.mimeData(), group.record()) ? Qt::CopyAction
                                                                                     : Qt::IgnoreAction;
        }
    } else if (operation != ZRTableViewDropOperation::Above || group.isOnlineItem()
        || defaults().boolForKey(QStringLiteral("Flatten Group Contents"))) {
        return Qt::IgnoreAction;
    }
    const bool positioned = staysPositioned(group);
    if (!items.isNil()) {
        // The rule gets the raw index, while row keeps its displayed value for the view's
        // indicator.
        if (positioned)
            return operationForDraggingLibraryItems(
                items, group.record(), rawIndexFor(group, row, m_groupMovieItems), nullptr, nullptr);
        // The target moves to the whole table only once the rule has accepted, so a refused drop
        // leaves row and operation as they came in.
        const int result = operationForDraggingLibraryItems(items, group.record(), -1, nullptr, nullptr);
        if (result != Qt::IgnoreAction)
            onWholeTable();
        return result;
    }
    if (!shouldDragExternalItemsWithTypes(info.mimeData(), group.record()))
        return Qt::IgnoreAction;
    if (!positioned)
        onWholeTable();
    return Qt::CopyAction;
}

bool ZRMainControllerApplication::tableViewAcceptDrop(
    QAbstractItemView* table, const QDropEvent& info, int row, ZRTableViewDropOperation operation)
{
    ZRMainController& controller = controllerOf(this);
    ZRLibraryContainer group = ZRLibraryContainer::fromValue(m_groupItemsParent);
    if (!table || table != controller.groupList() || group.isNil())
        return false;
    const ZRArray children = group.rawChildren();
    const bool onto = operation == ZRTableViewDropOperation::On;
    // The row goes through the same conversion as during validation, so the items land at the
    // index the rule has judged. A drop onto the table is appended instead.
    const qsizetype index = onto ? children.count() : rawIndexFor(group, row, m_groupMovieItems);
    if (!dropFileURLs({}, info.mimeData(), index, children, group.record(), onto))
        return false;
    controller.updateLibraryWithFrozenSelections();
    if (QWidget* playerView = controller.playerView())
        playerView->update();
    return true;
}

// --- The library outline ---

int ZRMainControllerApplication::outlineViewValidateDrop(
    QTreeView* outlineView, const QDropEvent& info, ZRValue& item, qsizetype& childIndex)
{
    ZRMainController& controller = controllerOf(this);
    const ZRArray items = libraryItems(info.mimeData());
    const bool external = items.isNil();
    // Asked with a nil parent, this sorts out unusable external data before a target is looked
    // for. The real parent is put to the same test near the end.
    if (external && !shouldDragExternalItemsWithTypes(info.mimeData(), ZRValue()))
        return Qt::IgnoreAction;
    const ZRDictionary moviesSection = controller.libraryStorageSectionWithName(QStringLiteral("Movies"), ZRDictionary(), false);
    ZRValue parent = item;
    qsizetype index = childIndex; // in the raw children, for the rule
    qsizetype viewIndex = childIndex; // among the shown children, for the indicator
    if (parent.isNil()) {
        if (external) {
            ZRLibraryOutlineModel* model = libraryListModel();
            // External data over the empty area goes to the Movies section, but only if that
            // section exists and has a row in the outline. Otherwise there is nothing to show as
            // the target.
            if (moviesSection.isNil() || !model || !model->indexForItem(moviesSection).isValid())
                return Qt::IgnoreAction;
            parent = moviesSection;
            index = -1;
        } else if (index >= 0) {
            // Between storages: after the spacer that follows one.
            viewIndex = index % 2 == 0 ? index + 1 : index;
            index = dropIndexInRawArray(controller.library(), viewIndex, visibleTopLevelItemsWithSpacers(true));
        }
    }
    if (!parent.isNil()) {
        if (!ZRLibraryContainer::isContainerValue(parent))
            return Qt::IgnoreAction;
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(parent);
        if (container.isILifeItem())
            return Qt::IgnoreAction;
        const bool branch = hasBranch(container.record());
        if (container.isSmartGroup() && !external) {
            // For library items over a smart group, rearranging needs its own items, a real
            // position and permission. Failing that, only a branch lets the drop continue, and
            // then without the position.
            const bool rearranging = allComeFrom(items, container.record()) && index >= 0 && container.canRearrangeChildrenInTheory(true);
            if (!rearranging && !branch)
                return Qt::IgnoreAction;
            if (!rearranging)
                index = -1;
        }
        const bool libraryOrOtherSection = container.record().isIdenticalTo(controller.existingTopLevelStorage(QStringLiteral("Library")))
            || (container.isLibraryStorageSection() && !container.isLibraryStorageMoviesSection());
        // A drop onto the Library storage or onto a section other than Movies is redirected to
        // Movies. A drop with a position keeps its container and is handled by the next case.
        if (index == -1 && libraryOrOtherSection && !moviesSection.isNil()) {
            parent = moviesSection;
        } else if (index >= 0) {
            // The position survives only if hand order applies, there is no branch, and the
            // outline shows movies here or the drag holds more than movies. Where only groups are
            // shown, dragged movies have no visible neighbours to be placed between.
            if (!staysPositioned(container) || branch) {
                index = -1;
            } else if (outlineViewShowMovieChildrenOfContainer(outlineView, parent)
                || !containsMovieRepresentationsOnly(external ? ZRArray::create() : items)) {
                // The list must be the one the outline shows under this parent, because childIndex
                // counts its rows. Counting against the other list would give a wrong raw index.
                const ZRArray displayed = outlineViewShowMovieChildrenOfContainer(outlineView, parent)
                    ? container.sortedChildren()
                    : container.sortedGroupChildren();
                index = rawIndexFor(container, index, displayed);
            } else {
                index = -1;
            }
        }
    }
    ZRDictionary playlistStorage;
    int result = Qt::IgnoreAction;
    if (external)
        result = shouldDragExternalItemsWithTypes(info.mimeData(), parent) ? Qt::CopyAction : Qt::IgnoreAction;
    else
        result = operationForDraggingLibraryItems(items, parent.toDictionary(), index, outlineView, &playlistStorage);
    if (result == Qt::IgnoreAction)
        return result;
    // A new playlist goes into the Playlists storage.
    item = playlistStorage.isNil() ? parent : ZRValue(playlistStorage);
    // The view gets viewIndex, not the raw index, which can differ when rows are hidden or
    // descending. Both arguments are written only for an accepted drop.
    childIndex = !playlistStorage.isNil() || index == -1 ? -1 : viewIndex;
    return result;
}

bool ZRMainControllerApplication::outlineViewAcceptDrop(
    QTreeView* outlineView, const QDropEvent& info, const ZRValue& item, qsizetype childIndex)
{
    ZRMainController& controller = controllerOf(this);
    // This is set before the drop runs, and it is true only for a drop onto an item, not between
    // rows or at the top level.
    if (auto* outline = qobject_cast<ZRMovieOutlineView*>(outlineView))
        outline->setDropOnItemDragAction(childIndex == -1 && !item.isNil());
    ZRArray siblings;
    ZRDictionary parent;
    qsizetype index = childIndex;
    if (item.isNil()) {
        if (childIndex == -1)
            return false; // onto nothing
        // At the top level the library array itself is the list of siblings, and parent stays nil.
        siblings = controller.library();
        index = dropIndexInRawArray(siblings, index % 2 == 0 ? index + 1 : index, visibleTopLevelItemsWithSpacers(true));
    } else {
        if (!ZRLibraryContainer::isContainerValue(item))
            return false;
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
        parent = container.record();
        siblings = container.rawChildren();
        if (childIndex == -1) {
            ZRDictionary playlistStorage;
            const ZRArray items = libraryItems(info.mimeData());
            // The rule is asked again because the validation's answer is not stored. A copy with a
            // playlist storage means a new playlist and keeps -1; with 3 siblings any other drop
            // onto the container gets index 3. External data skips the question.
            const bool newPlaylist = !items.isNil()
                && operationForDraggingLibraryItems(items, parent, -1, outlineView, &playlistStorage) == Qt::CopyAction
                && !playlistStorage.isNil();
            index = newPlaylist ? -1 : siblings.count();
        } else {
            const ZRArray displayed = outlineViewShowMovieChildrenOfContainer(outlineView, item)
                ? container.sortedChildren()
                : container.sortedGroupChildren();
            index = rawIndexFor(container, childIndex, displayed);
        }
    }
    // Whether the drop is onto the parent follows from childIndex, not from index, which may have
    // become the sibling count by now.
    return dropWithRefresh(controller, info, index, siblings, parent, childIndex == -1, true);
}
