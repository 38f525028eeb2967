// The manual order of smart groups and of dragged children: storing a new order,
// turning a drop inside the shown group into one, and applying the stored orders
// again after a smart group was refilled. See docs/sorting.md.

#include "app/ZRMainController.h"
#include "app/ZRMimeDataExtensions.h"
#include "foundation/ZRArrayExtensions.h"
#include "library/items/ZRLibraryContainer.h"

#include <QHash>
#include <QSet>

namespace {
ZRMainController& controllerOf(ZRMainControllerLibrary* facet) { return static_cast<ZRMainController&>(*facet); }

const QString kChildren = QStringLiteral("Children");

// The unique library ID of a tree node (a proxy answers its original's); null for
// what is no library item.
QString uniqueIDOf(const ZRValue& node)
{
    const std::shared_ptr<ZRLibraryItem> item = ZRLibraryItemFromValue(node);
    return item ? item->uniqueLibraryID() : QString();
}

QSet<const void*> identitiesOf(const ZRArray& nodes)
{
    QSet<const void*> identities;
    for (const ZRValue& node : nodes)
        identities.insert(ZRLibraryItemIdentity(node));
    return identities;
}

void replaceChildren(ZRLibraryContainer& group, const ZRArray& children)
{
    group.record().setObject(children, kChildren);
    group.invalidateChildren();
}
} // namespace

void ZRMainControllerLibrary::storeSequence(ZRArray& items, const ZRDictionary& group)
{
    ZRLibraryContainer container(group);
    if (container.isNil())
        return;
    if (items.count() < 2) {
        container.setIndexSequence({});
        return;
    }
    QStringList uniqueIDs;
    for (const ZRValue& item : items) {
        if (ZRLibraryContainer::isMovieValue(item))
            uniqueIDs.append(uniqueIDOf(item));
    }
    if (uniqueIDs.count() < 2) {
        container.setIndexSequence({});
        return;
    }

    // The items may lack children the view did not show: the subgroups go before
    // everything in their raw order, the movies after everything.
    const ZRArray raw = container.rawChildren();
    if (items.count() < raw.count()) {
        const QSet<const void*> given = identitiesOf(items);
        qsizetype containersInserted = 0;
        for (const ZRValue& child : raw) {
            if (given.contains(ZRLibraryItemIdentity(child)))
                continue;
            if (ZRLibraryContainer::isContainerValue(child))
                items.insertObject(child, containersInserted++);
            else
                items.addObject(child);
        }
    }
    if (items.count() != raw.count()) {
        container.setIndexSequence({});
        return;
    }
    replaceChildren(container, items);
    container.setIndexSequence(uniqueIDs);
}

void ZRMainControllerLibrary::storeSequenceForDragOperation(ZRArray& items, const QMimeData* pasteboard)
{
    ZRMainController& controller = controllerOf(this);
    const ZRValue shown = controller.groupItemsParent();
    if (ZRLibraryContainer::isContainerValue(shown)) {
        ZRLibraryContainer group = ZRLibraryContainer::fromValue(shown);
        // The view hands the children as they show; stored is the ascending order.
        const bool descending = group.sortsDescendingAccordingToNonVolatileAncestor();
        if (descending)
            invert(items);
        if (group.isSmartGroup()) {
            storeSequence(items, group.record());
        } else {
            // A copy: the pasteboard's items belong to the drag.
            ZRArray dragged = libraryItems(pasteboard).copy();
            if (descending)
                invert(dragged);
            const ZRValue firstDragged = dragged.firstObject();
            const qsizetype at = firstDragged.isNil() ? -1 : items.indexOfObjectIdenticalTo(firstDragged);
            if (at >= 0) {
                const ZRArray raw = group.rawChildren();
                const QSet<const void*> draggedIdentities = identitiesOf(dragged);
                ZRArray children = ZRArray::create();
                if (at == 0)
                    children.addObjectsFromArray(dragged);
                const void* predecessor = at > 0 ? ZRLibraryItemIdentity(items.objectAtIndex(at - 1)) : nullptr;
                for (const ZRValue& child : raw) {
                    const void* identity = ZRLibraryItemIdentity(child);
                    if (draggedIdentities.contains(identity))
                        continue;
                    children.addObject(child);
                    if (predecessor && identity == predecessor)
                        children.addObjectsFromArray(dragged);
                }
                // Anything else (a dragged item from elsewhere, a predecessor that
                // was dragged too) would lose or double children: keep them as they are.
                if (children.count() == raw.count())
                    replaceChildren(group, children);
            }
        }
    }
    controller.freezeSelections();
    updateLibraryAndInvalidateDependencies(true, false, true);
    controller.unfreezeSelections();
}

// Runs on an evaluation worker: only the group's records, its subtree and the
// ancestor's settings are read or written here, and the sequence is read with the
// ancestor given, so that no tree walk from the controller happens. The movies of a
// freshly evaluated group are filtered movies, which carry their unique IDs since
// the model rebuild, so asking for them stores nothing.
void ZRMainControllerLibrary::restoreSequenceRecursivelyForSmartGroup(
    const ZRDictionary& group, const ZRDictionary& nonVolatileAncestor)
{
    ZRLibraryContainer container(group);
    if (container.isNil() || !container.isContainer())
        return;
    const ZRDictionary ancestor = nonVolatileAncestor.isNil() ? group : nonVolatileAncestor;
    const ZRArray raw = container.rawChildren();
    if (raw.isEmpty())
        return;

    const auto isSmartChild = [](const ZRValue& child) {
        return ZRLibraryContainer::isContainerValue(child) && ZRLibraryContainer::fromValue(child).isSmartGroup();
    };
    ZRArray smartChildren = ZRArray::create();
    qsizetype otherCount = 0;
    bool smartChildrenFirst = true;
    for (const ZRValue& child : raw) {
        if (isSmartChild(child)) {
            smartChildren.addObject(child);
            smartChildrenFirst = smartChildrenFirst && otherCount == 0;
        } else {
            ++otherCount;
        }
    }
    for (const ZRValue& child : smartChildren)
        restoreSequenceRecursivelyForSmartGroup(child.toDictionary(), ancestor);
    if (otherCount < 2)
        return;

    const QStringList sequence = container.indexSequenceFromNonVolatileAncestor(ancestor);
    if (sequence.count() < 2 && smartChildrenFirst) {
        // The children stay in their order (smart subgroups first, the rest as
        // they are): only the lists made from them are dropped. A smart group's
        // refresh meets this for every group and subgroup of movies.
        container.invalidateChildren();
        return;
    }
    ZRArray otherChildren = ZRArray::create();
    for (const ZRValue& child : raw) {
        if (!isSmartChild(child))
            otherChildren.addObject(child);
    }
    ZRArray children = smartChildren.copy();
    if (sequence.count() < 2) {
        children.addObjectsFromArray(otherChildren);
    } else {
        QHash<QString, ZRValue> byID;
        for (const ZRValue& child : otherChildren) {
            const QString uniqueID = uniqueIDOf(child);
            if (!uniqueID.isEmpty() && !byID.contains(uniqueID))
                byID.insert(uniqueID, child);
        }
        QSet<const void*> placed;
        for (const QString& uniqueID : sequence) {
            const auto found = byID.constFind(uniqueID);
            if (found == byID.constEnd())
                continue;
            placed.insert(ZRLibraryItemIdentity(found.value()));
            children.addObject(found.value());
            byID.erase(found); // each ID is taken once
        }
        for (const ZRValue& child : otherChildren) {
            if (!placed.contains(ZRLibraryItemIdentity(child)))
                children.addObject(child);
        }
    }
    if (children.count() == raw.count())
        replaceChildren(container, children);
}
