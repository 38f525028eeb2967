#pragma once

#include "library/items/ZRLibraryItem.h"
#include "library/search/ZRSortContext.h"

#include <QString>

#include <vector>

class QAction;
class QUrl;

// The orders of the library. Every comparator answers -1 (the first item goes
// first), 0 (the same place) or +1, and takes an opaque context, so it can be
// handed to any sort-with-function (ZRComparisonFunction of the array extensions).
// See docs/sorting.md for the complete rules.

// Library items (containers and movies). The context is a ZRSortContext or null:
// containers before movies and the "Other" group of a subdivision after its
// siblings, whatever the direction; then the criterion (flipped when inverted);
// then the name chain (sort name, display name, date, unique ID), which runs
// ascending after a criterion tie, so equal values stay in name order both ways.
int ZRSortLibraryItems(const ZRValue& a, const ZRValue& b, void* context);
// By date added, in bins of the user default "Date Sorting Bin Size" seconds (read
// once per run; below 1 dates within 0.1 seconds tie); a tie goes on to
// ZRSortLibraryItemsByIPhotoDate with the same context.
int ZRSortLibraryItemsByDate(const ZRValue& a, const ZRValue& b, void* context);
// By the external media library's time stamp; a tie answers 0 for
// ZRSortContext::tieMarker(), else the library-item order with the same context.
int ZRSortLibraryItemsByIPhotoDate(const ZRValue& a, const ZRValue& b, void* context);

// The same three orders over the item interface. Values that are no library items
// sort after the items in the forms above.
using ZRLibraryItemSortFunction = int (*)(ZRLibraryItem& a, ZRLibraryItem& b, void* context);
int ZRCompareLibraryItems(ZRLibraryItem& a, ZRLibraryItem& b, void* context);
int ZRCompareLibraryItemsByDate(ZRLibraryItem& a, ZRLibraryItem& b, void* context);
int ZRCompareLibraryItemsByIPhotoDate(ZRLibraryItem& a, ZRLibraryItem& b, void* context);

// Sorts library items in place by one of the orders above. Each node's item
// interface is looked up once, not at every comparison. The sort is stable and
// stays within bounds whatever the comparator answers.
void ZRSortLibraryItemArray(ZRArray& items, ZRLibraryItemSortFunction function, void* context);
// The same with ZRCompareLibraryItemsByDate, the dates compared on up to the given
// number of threads when no two items tie on their dates (ties are decided by the
// items' names, which only the main thread reads); the result is the same.
void ZRSortLibraryItemArrayByDateOnThreads(ZRArray& items, void* context, int threads);
// Sorts library items in place by the date order without a context (the order of
// generated subgroups, of Downloads and Conversions, of regenerated children).
void ZRSortLibraryItemArrayByDate(ZRArray& items);
// The same where the caller knows each item's date and iPhoto time (in the items'
// present order) as the items would answer them, so that they are not asked.
struct ZRDateSortKeys {
    ZRDate date;
    qint64 iPhotoTime = 0;
};
void ZRSortLibraryItemArrayByDate(ZRArray& items, const std::vector<ZRDateSortKeys>& keys);

// Tag entries (records with "Tag") by lower-case tag name, the entry named "tags"
// first. Two "tags" entries are the same (the order must be a strict weak order).
int ZRSortTags(const ZRValue& a, const ZRValue& b, void* context = nullptr);
// Menu items by ZRSortStrings of their titles.
int ZRSortTitledObjects(const QAction* a, const QAction* b, void* context = nullptr);
// URLs by ZRSortStrings of their absolute strings.
int ZRSortURLs(const QUrl& a, const QUrl& b, void* context = nullptr);
// Paths by ZRSortStrings of their readable forms.
int ZRSortReadablePaths(const QString& a, const QString& b, void* context = nullptr);
// An arbitrary but fixed order of objects: by address, never 0.
int ZRSortObjectsByPointerValue(const void* a, const void* b, void* context = nullptr);
