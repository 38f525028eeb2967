// The children pipeline's filters and the rearranging, lookups and positions of
// container children (see docs/container-children.md).

#include "library/items/ZRLibraryContainer.h"

#include "foundation/ZRArrayExtensions.h"
#include "foundation/ZRDebugLog.h"
#include "library/items/ZRItemArray.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/search/ZRSortContext.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/values/ZRUserDefaults.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

const QString kToggleManualSorting = QStringLiteral("Toggle Manual Sorting Automatically");

// A child that is not a movie object, such as a group record, gives null here and so is never
// hidden.
bool isMovieOnMissingVolume(const ZRValue& child)
{
    auto movie = child.objectAs<ZRMovieRepresentationPrototype>();
    return movie && movie->isMissingVolume();
}
} // namespace

ZRArray ZRLibraryContainer::withoutMoviesOnMissingVolumes(const ZRArray& children)
{
    // The last group type tested has only generated subgroups as raw children, so it holds no
    // movies of its own to hide.
    if (children.isEmpty() || isILifeItem() || isSmartGroup() || isSubdividedWithoutEffectiveOthersFlattening()
        || defaults().integerForKey(QStringLiteral("Missing Movies Mode")) != 0)
        return children;
    // The list is scanned before anything is built, so the usual case allocates nothing and
    // callers get the very array they passed in.
    if (std::none_of(children.begin(), children.end(), &isMovieOnMissingVolume))
        return children;
    ZRArray shown = ZRArray::create();
    for (const ZRValue& child : children) {
        if (!isMovieOnMissingVolume(child))
            shown.addObject(child);
    }
    return shown;
}

ZRArray ZRLibraryContainer::returningToInheritedOrder(const ZRArray& items)
{
    if (!isSubsmartGroup() || !defaults().boolForKey(kToggleManualSorting))
        return items;
    bool didFallBack = false;
    // A fallback means the subgroup has no criterion of its own and already shows the inherited
    // order, so there is nothing to drop.
    if (sortCriterionAccordingToNonVolatileAncestor(&didFallBack, true) != ZRGroupListIndex || didFallBack)
        return items;
    const ZRDictionary ancestorRecord = nonVolatileAncestorOrSelf();
    if (ancestorRecord.isNil() || ancestorRecord.isIdenticalTo(m_record))
        return items;
    ZRLibraryContainer ancestor(ancestorRecord);
    // A new array is requested so that the items keep their manual order for the comparison below.
    // An ancestor in manual order itself offers no other order to return to.
    const ZRArray inherited = ancestor.sortLibraryItems(items, true);
    const ZRListID ancestorCriterion = ancestor.sortCriterionAccordingToNonVolatileAncestor(nullptr, false);
    if (!isIdenticalToArray(inherited, items) || ancestorCriterion == ZRGroupListIndex)
        return items;
    const ZRSortContext context(ancestorCriterion, ancestor.sortsDescendingAccordingToNonVolatileAncestor());
    // When two items tie under the ancestor's criterion, more than one order counts as sorted. A
    // match would then not show that the manual order is redundant, so it is kept.
    if (!isUnambiguouslySortedUsingFunction(items, &ZRSortLibraryItems, context.pointer()))
        return items;
    if (removeVolatileSortCriterionAndIndexSequence(true))
        ZRDebugLog(QStringLiteral("[Toggle Manual Sorting Automatically] switching back to inherited sorting criterion "
                                  "%1 for subdivision: %2 > %3"),
            ancestorCriterion, ancestor.displayName(), displayName());
    return inherited;
}

bool ZRLibraryContainer::canRearrangeChildrenInTheory(bool theory)
{
    return canRearrangeChildrenInTheory(theory, sortCriterionAccordingToNonVolatileAncestor(nullptr, true));
}

bool ZRLibraryContainer::canRearrangeChildrenInTheory(bool theory, const ZRListID& currentSortCriterion)
{
    if (!isContainer() || isOnlineItem() || filteredChildren().count() < 2)
        return false;
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    // While a query is active the view shows results instead of children. A query of blanks alone
    // splits into no words and does not block dragging.
    if (!query().split(whiteSpace, Qt::SkipEmptyParts).isEmpty())
        return false;
    if (currentSortCriterion == ZRGroupListIndex)
        return true;
    if (!defaults().boolForKey(kToggleManualSorting))
        return false;
    if (defaults().boolForKey(QStringLiteral("Toggle Manual Sorting Automatically: Subdivisions Only"))
        && !isSubsmartGroup())
        return false;
    // Asking in theory ends here without a write; everything below changes the record.
    if (theory)
        return true;

    // Manual order keeps what shows now; children hidden by the filter keep a place
    // at the end, so that the stored children stay complete.
    const ZRArray raw = rawChildren();
    // The sorted list may be the stored array itself when no stage changed it, so the additions
    // and the inversion need a copy.
    ZRArray order = sortedChildren().copy();
    QSet<const void*> placed;
    for (const ZRValue& child : order)
        placed.insert(ZRLibraryItemIdentity(child));
    // With raw children A, B, C, where B is hidden and C, A is on show, the order becomes C, A, B.
    for (const ZRValue& child : raw) {
        if (!placed.contains(ZRLibraryItemIdentity(child)))
            order.addObject(child);
    }
    // A different count means the sorted list and the stored children do not match, so the switch
    // is given up before anything is written.
    if (order.count() != raw.count())
        return false;
    const bool descending = sortsDescendingAccordingToNonVolatileAncestor();
    // Manual order is reversed on display while the direction is descending, and that direction
    // stays set. C, A, B is therefore stored as B, A, C and still shows as C, A.
    if (descending)
        invert(order);
    // The children of a smart group can be regenerated, so its order is also kept as unique IDs.
    // They are read before the children and the criterion change, while the sorted movies still
    // follow the old order.
    if (isSmartGroup()) {
        QStringList uniqueIDs;
        for (const ZRValue& movie : sortedMovieChildren()) {
            if (auto item = ZRLibraryItemFromValue(movie))
                uniqueIDs.append(item->uniqueLibraryID());
        }
        if (descending)
            std::reverse(uniqueIDs.begin(), uniqueIDs.end());
        setIndexSequence(uniqueIDs);
    }
    m_record.setObject(order, QStringLiteral("Children"));
    // The caches are not invalidated, because the order on show stays the same.
    setSortCriterion(ZRGroupListIndex, false);
    ZRDebugLog(QStringLiteral("[Toggle Manual Sorting Automatically] switching to manual sorting for group: %1"),
        displayName());
    return true;
}

ZRValue ZRLibraryContainer::childWithUniqueLibraryID(const QString& uniqueID)
{
    // Search results come first, as they can hold items that are not among the children. The
    // fallback reads the raw children, so a movie hidden by the filter is found too.
    const ZRValue found
        = objectWithUniqueLibraryID(sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems(false), uniqueID);
    return found.isNil() ? objectWithUniqueLibraryID(rawChildren(), uniqueID) : found;
}

bool ZRLibraryContainer::getIndex(qsizetype* index, qsizetype* numberOfMovieSiblings, const ZRValue& child)
{
    ZRArray movies = sortedMovieChildren();
    if (movies.isEmpty())
        return false;
    // The match is by identity, so a proxy and its original count as different movies. The number
    // of siblings comes from whichever list held the movie.
    qsizetype at = movies.indexOfObjectIdenticalTo(child);
    if (at < 0) {
        movies = cachedSortedMovieChildrenForCurrentQuery();
        at = movies.indexOfObjectIdenticalTo(child);
        if (at < 0)
            return false;
    }
    if (index)
        *index = at;
    if (numberOfMovieSiblings)
        *numberOfMovieSiblings = movies.count();
    return true;
}
