/*
 * Holds the process-wide set of functions through which the search reads movie values and sorts
 * results. The set starts out as the defaults built here; ZRSetSearchHooks overwrites it member by
 * member, putting a default wherever the given hook is empty, so callers of ZRCurrentSearchHooks
 * can call a hook without testing it first. There is no lock, so replacing and calling hooks must
 * stay on one thread.
 */
#include "library/search/ZRSearchHooks.h"

#include "library/items/ZRLibraryItemMovieValues.h"
#include "library/search/ZRSortFunctions.h"

namespace {

ZRSearchHooks defaultHooks()
{
    ZRSearchHooks hooks;
    hooks.readableLocation = [](ZRLibraryItem& movie) { return movie.path(); };
    hooks.originalURLString = [](ZRLibraryItem&) { return QString(); };
    hooks.applicationPath = [](ZRLibraryItem&) { return QString(); };
    hooks.tags = [](ZRLibraryItem&) { return ZRDictionary(); };
    hooks.urlString = [](ZRLibraryItem& movie) { return ZRLibraryItemURLString(movie); };
    hooks.visibleArea = [](ZRLibraryItem&) { return QRectF(0, 0, 1, 1); };
    hooks.searchResultProxy = [](const ZRValue& original) { return original; };
    hooks.sortLibraryItems = [](ZRArray& items, const QString& criterion, bool descending) {
        const ZRSortContext context(criterion, descending);
        // The context lives on this stack frame; that is enough because the sort is finished when
        // the call returns.
        ZRSortLibraryItemArray(items, &ZRCompareLibraryItems, context.pointer());
    };
    hooks.sortLibraryItemsByDate
        = [](ZRArray& items) { ZRSortLibraryItemArrayByDate(items); };
    return hooks;
}

ZRSearchHooks& hooksInForce()
{
    static ZRSearchHooks hooks = defaultHooks();
    return hooks;
}

template <class Hook> void replaceIfSet(Hook& current, const Hook& replacement, const Hook& fallback)
{
    current = replacement ? replacement : fallback;
}

} // namespace

void ZRSetSearchHooks(const ZRSearchHooks& hooks)
{
    // An empty hook goes back to its default, not to the hook set before: a second call with only
    // tags set resets the other eight.
    const ZRSearchHooks fallback = defaultHooks();
    ZRSearchHooks& current = hooksInForce();
    replaceIfSet(current.readableLocation, hooks.readableLocation, fallback.readableLocation);
    replaceIfSet(current.originalURLString, hooks.originalURLString, fallback.originalURLString);
    replaceIfSet(current.applicationPath, hooks.applicationPath, fallback.applicationPath);
    replaceIfSet(current.tags, hooks.tags, fallback.tags);
    replaceIfSet(current.urlString, hooks.urlString, fallback.urlString);
    replaceIfSet(current.visibleArea, hooks.visibleArea, fallback.visibleArea);
    replaceIfSet(current.searchResultProxy, hooks.searchResultProxy, fallback.searchResultProxy);
    replaceIfSet(current.sortLibraryItems, hooks.sortLibraryItems, fallback.sortLibraryItems);
    replaceIfSet(current.sortLibraryItemsByDate, hooks.sortLibraryItemsByDate, fallback.sortLibraryItemsByDate);
}

// A reference to the shared set, so one kept by a caller shows later replacements.
const ZRSearchHooks& ZRCurrentSearchHooks() { return hooksInForce(); }
