#pragma once

#include "platform/values/ZRValue.h"

// Which library items may be dragged or deleted, and what deleting them would do.
// The context menu titles its delete item from the two answers, the views enable
// their Delete key and remove button by it, and drags start only where it allows.
class ZRDeletionRules {
public:
    // False for no items, or when one of them is a spacer, a storage section, an
    // online item, or a container that is a generated subgroup, a top-level storage
    // or another media library's. Otherwise true, with whether deleting removes
    // something from the library (a container, or a movie that is neither another
    // media library's nor a static playlist's entry) and whether it blacklists
    // another media library's movie; either out argument may be null.
    static bool canDragOrDeleteItems(const ZRArray& items, bool* byRemovingFromLibrary, bool* orBlacklisting);
};
