/*
 * Checks a selection in one pass for whether it may be dragged or deleted, and gathers what
 * deleting it would do. One refused item refuses the whole selection, and the out arguments are
 * then left unwritten, so callers may read them only after a true answer.
 */
#include "app/deleting/ZRDeletionRules.h"

#include "library/items/ZRLibraryItem.h"

bool ZRDeletionRules::canDragOrDeleteItems(const ZRArray& items, bool* byRemovingFromLibrary, bool* orBlacklisting)
{
    if (items.isNil() || items.isEmpty())
        return false;
    bool removes = false;
    bool blacklists = false;
    for (const ZRValue& value : items) {
        const auto item = ZRLibraryItemFromValue(value);
        if (!item || item->isSpacer() || item->isStorageSection() || item->isOnlineItem())
            return false;
        if (item->isContainer()) {
            if (item->isSubsmartGroup() || !item->topLevelRole().isNull() || item->isILifeItem())
                return false;
            removes = true;
        } else if (item->isILifeItem()) {
            blacklists = true;
        } else if (!item->isStaticPlaylistProxy()) {
            removes = true;
        }
    }
    // A static playlist's entry sets neither flag, so a selection of such entries alone answers
    // true with both results false.
    if (byRemovingFromLibrary)
        *byRemovingFromLibrary = removes;
    if (orBlacklisting)
        *orBlacklisting = blacklists;
    return true;
}
