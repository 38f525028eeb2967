/*
 * Finds where an item stands in the library tree, first in tables of lists met earlier and then by
 * asking the controller for the item's ancestors. Each searched place goes through remember(),
 * which indexes the whole list, so the siblings of an item found once cost only a hash lookup.
 * placeOf() compares a table hit with what the list holds now, so a stale table leads to a new
 * search and not to a wrong index.
 */
#include "app/dragging/ZRItemPlaces.h"

#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItem.h"

ZRDictionary ZRItemPlaces::Place::storage() const
{
    return ancestors.isNil() || ancestors.isEmpty() ? ZRDictionary() : ancestors.lastObject().toDictionary();
}

ZRItemPlaces::ZRItemPlaces(ZRMainController& controller)
    : m_controller(controller)
{
}

ZRItemPlaces::Place ZRItemPlaces::placeOf(const ZRValue& item)
{
    const void* identity = ZRLibraryItemIdentity(item);
    for (auto known = m_lists.begin(); known != m_lists.end(); ++known) {
        const auto found = known->indexes.constFind(identity);
        if (found == known->indexes.constEnd())
            continue;
        if (known->place.list.objectAtIndex(found.value()).isIdenticalTo(item)) {
            Place place = known->place;
            place.index = found.value();
            return place;
        }
        // Erasing invalidates the loop's iterator, so the loop has to end here; the search below
        // then remembers the list afresh.
        m_lists.erase(known); // the list changed since
        break;
    }
    Place place;
    qsizetype index = -1;
    const ZRArray ancestors = m_controller.ancestorsOfLibraryItem(item, &index);
    // Nil ancestors mean the item was not found, empty ones that it is at the top level. A place
    // that was not found is not remembered.
    if (ancestors.isNil())
        return place;
    place.ancestors = ancestors;
    place.index = index;
    place.parent = ancestors.isEmpty() ? ZRDictionary() : ancestors.firstObject().toDictionary();
    place.list = place.parent.isNil() ? m_controller.library() : ZRLibraryContainer::childrenOfRecord(place.parent);
    remember(place);
    return place;
}

void ZRItemPlaces::remember(const Place& place)
{
    KnownList known { place, {} };
    const QList<ZRValue>& list = place.list.list();
    known.indexes.reserve(list.size());
    for (qsizetype index = 0; index < list.size(); ++index)
        known.indexes.insert(ZRLibraryItemIdentity(list.at(index)), index);
    m_lists.push_back(std::move(known));
}
