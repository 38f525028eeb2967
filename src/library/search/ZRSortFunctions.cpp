#include "library/search/ZRSortFunctions.h"

#include "foundation/ZRConcurrentWork.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItemMovieValues.h"
#include "library/search/ZRSortStringCache.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cmath>
#include <limits>
#include <vector>

namespace {
template <class T> int compareValues(const T& a, const T& b)
{
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}

// The "Other" group of a subdivision, which follows its siblings.
bool isSubdivisionOthers(ZRLibraryItem& item)
{
    auto* container = dynamic_cast<ZRLibraryContainer*>(&item);
    return container && container->record().containsKey(QStringLiteral("Subdivision Others"));
}

// Containers first; 0 when both are of one kind.
int compareKinds(ZRLibraryItem& a, ZRLibraryItem& b)
{
    const bool aIsContainer = a.isContainer();
    if (aIsContainer == b.isContainer())
        return 0;
    return aIsContainer ? -1 : 1;
}

// Sizes are unsigned 64-bit numbers; an unknown size (nil) counts as 0.
int compareSizes(const ZRValue& a, const ZRValue& b)
{
    return compareValues(a.unsignedLongLongValue(), b.unsignedLongLongValue());
}

int nameChain(ZRLibraryItem& a, ZRLibraryItem& b)
{
    int result = ZRSortStrings(a.sortName(), b.sortName());
    if (result == 0)
        result = ZRSortStrings(a.displayName(), b.displayName());
    if (result == 0)
        result = compareValues(a.date(), b.date());
    if (result == 0)
        result = ZRSortStrings(a.uniqueLibraryID(), b.uniqueLibraryID());
    return result;
}

// Read once per run, at the first date comparison.
int dateSortingBinSize()
{
    static const int binSize
        = ZRUserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Date Sorting Bin Size"));
    return binSize;
}

// Seconds since 2001 truncated toward zero to 32 bits; every time outside that
// range (the never date) shares the one value the conversion gives them there.
qint32 truncatedSeconds(double seconds)
{
    if (seconds > -2147483649.0 && seconds < 2147483648.0)
        return qint32(seconds);
    return std::numeric_limits<qint32>::min();
}

using ZRValueItem = std::shared_ptr<ZRLibraryItem>;

// An item's value read at the first call and kept for the following ones, in
// the form the comparisons use (a string's sort key, for one).
template <class T, class Read>
const T& takenOnce(ZRLibraryItem* item, std::optional<T>& value, Read (ZRLibraryItem::*read)())
{
    if (!value)
        value.emplace((item->*read)());
    return *value;
}

// The comparators over values: items by the function, values that are no items after them.
int compareValuesAsItems(const ZRValue& a, const ZRValue& b, void* context, ZRLibraryItemSortFunction function)
{
    const ZRValueItem itemA = ZRLibraryItemFromValue(a);
    const ZRValueItem itemB = ZRLibraryItemFromValue(b);
    if (!itemA || !itemB)
        return compareValues(!itemA, !itemB);
    return function(*itemA, *itemB, context);
}
} // namespace

int ZRCompareLibraryItems(ZRLibraryItem& a, ZRLibraryItem& b, void* context)
{
    if (const int kinds = compareKinds(a, b))
        return kinds;
    if (a.isContainer()) {
        const bool aIsOthers = isSubdivisionOthers(a);
        if (aIsOthers != isSubdivisionOthers(b))
            return aIsOthers ? 1 : -1;
    }

    using Comparison = ZRSortContext::Comparison;
    const ZRSortContext* sortContext = ZRSortContext::fromPointer(context);
    const Comparison comparison = sortContext ? sortContext->comparison() : Comparison::NameChain;
    int result = 0;
    switch (comparison) {
    case Comparison::NameChain:
        break;
    case Comparison::Duration:
        result = compareValues(a.duration(), b.duration());
        break;
    case Comparison::Date:
        result = ZRCompareLibraryItemsByDate(a, b, ZRSortContext::tieMarker());
        break;
    case Comparison::CreationDate:
        result = compareValues(a.creationDate(), b.creationDate());
        break;
    case Comparison::PlaybackDate:
        result = compareValues(a.lastPlaybackDate(), b.lastPlaybackDate());
        break;
    case Comparison::Size:
        result = compareSizes(a.movieFileSize(), b.movieFileSize());
        break;
    case Comparison::Counter:
        result = compareValues(a.counter().longLongValue(), b.counter().longLongValue());
        break;
    case Comparison::Location:
        result = ZRSortStrings(ZRLibraryItemURLString(a), ZRLibraryItemURLString(b));
        break;
    case Comparison::Rating:
        result = compareValues(a.rating().doubleValue(), b.rating().doubleValue());
        break;
    case Comparison::RasterSignature:
        result = ZRSortStrings(a.stillImageRasterSignature(), b.stillImageRasterSignature());
        break;
    case Comparison::TagValue:
        result = ZRSortStringsViaSortStrings(a.cachedLowercaseValueForLowercaseTag(sortContext->tag()),
            b.cachedLowercaseValueForLowercaseTag(sortContext->tag()));
        break;
    }
    const bool invert = sortContext && sortContext->invert();
    if (result != 0)
        return invert ? -result : result;
    // After a tie of the criterion the names decide ascending; without a
    // criterion of its own the name order is the order, and inverts.
    result = nameChain(a, b);
    return invert && comparison == Comparison::NameChain ? -result : result;
}

namespace {
// The dates of two items as the date order compares them: within 0.1 seconds, or
// in the same bin of the "Date Sorting Bin Size", they tie.
int compareDateTimes(double timeA, double timeB)
{
    const int binSize = dateSortingBinSize();
    if (binSize < 1)
        return std::fabs(timeA - timeB) < 0.1 ? 0 : compareValues(timeA, timeB);
    return compareValues(qint64(truncatedSeconds(timeA)) / binSize, qint64(truncatedSeconds(timeB)) / binSize);
}
} // namespace

int ZRCompareLibraryItemsByDate(ZRLibraryItem& a, ZRLibraryItem& b, void* context)
{
    if (const int kinds = compareKinds(a, b))
        return kinds;
    const int result = compareDateTimes(a.date().secondsSinceReferenceDate(), b.date().secondsSinceReferenceDate());
    return result != 0 ? result : ZRCompareLibraryItemsByIPhotoDate(a, b, context);
}

int ZRCompareLibraryItemsByIPhotoDate(ZRLibraryItem& a, ZRLibraryItem& b, void* context)
{
    if (const int result = compareValues(a.iPhotoTimeInterval(), b.iPhotoTimeInterval()))
        return result;
    if (context == ZRSortContext::tieMarker())
        return 0;
    return ZRCompareLibraryItems(a, b, context);
}

int ZRSortLibraryItems(const ZRValue& a, const ZRValue& b, void* context)
{
    return compareValuesAsItems(a, b, context, &ZRCompareLibraryItems);
}

int ZRSortLibraryItemsByDate(const ZRValue& a, const ZRValue& b, void* context)
{
    return compareValuesAsItems(a, b, context, &ZRCompareLibraryItemsByDate);
}

int ZRSortLibraryItemsByIPhotoDate(const ZRValue& a, const ZRValue& b, void* context)
{
    return compareValuesAsItems(a, b, context, &ZRCompareLibraryItemsByIPhotoDate);
}

namespace {
void sortLibraryItemArray(ZRArray& items, ZRLibraryItemSortFunction function, void* context,
    const std::vector<ZRDateSortKeys>* keys, int threads = 1);
} // namespace

void ZRSortLibraryItemArray(ZRArray& items, ZRLibraryItemSortFunction function, void* context)
{
    sortLibraryItemArray(items, function, context, nullptr);
}

void ZRSortLibraryItemArrayByDateOnThreads(ZRArray& items, void* context, int threads)
{
    sortLibraryItemArray(items, &ZRCompareLibraryItemsByDate, context, nullptr, threads);
}

namespace {
using Comparison = ZRSortContext::Comparison;

// One item's value for the criterion of a sort, taken once per sort rather than at
// every comparison; which member holds it depends on the criterion.
struct CriterionKey {
    double number = 0; // duration, rating
    qint64 integer = 0; // counter
    quint64 size = 0;
    ZRDate date; // creation or last playback
    QString text; // location, raster signature, lower-case tag value
    QString sortText; // the tag value's sort string
};

CriterionKey criterionKeyOf(ZRLibraryItem& item, Comparison comparison, const ZRSortContext* context)
{
    CriterionKey key;
    switch (comparison) {
    case Comparison::NameChain:
    case Comparison::Date: // the entry's own date fields
        break;
    case Comparison::Duration:
        key.number = item.duration();
        break;
    case Comparison::CreationDate:
        key.date = item.creationDate();
        break;
    case Comparison::PlaybackDate:
        key.date = item.lastPlaybackDate();
        break;
    case Comparison::Size:
        key.size = item.movieFileSize().unsignedLongLongValue();
        break;
    case Comparison::Counter:
        key.integer = item.counter().longLongValue();
        break;
    case Comparison::Location:
        key.text = ZRLibraryItemURLString(item);
        break;
    case Comparison::Rating:
        key.number = item.rating().doubleValue();
        break;
    case Comparison::RasterSignature:
        key.text = item.stillImageRasterSignature();
        break;
    case Comparison::TagValue:
        key.text = item.cachedLowercaseValueForLowercaseTag(context->tag());
        key.sortText = ZRRetainedSortString(key.text);
        break;
    }
    return key;
}

// ZRSortStrings, which answers 0 for equal strings: most values of a tag or a
// location are shared by many items, and equal ones need no collation.
int compareTexts(const QString& a, const QString& b) { return a == b ? 0 : ZRSortStrings(a, b); }

// The criterion step of ZRCompareLibraryItems, on the keys taken.
int compareCriterionKeys(const CriterionKey& a, const CriterionKey& b, Comparison comparison)
{
    switch (comparison) {
    case Comparison::NameChain:
    case Comparison::Date:
        return 0;
    case Comparison::Duration:
    case Comparison::Rating:
        return compareValues(a.number, b.number);
    case Comparison::CreationDate:
    case Comparison::PlaybackDate:
        return compareValues(a.date, b.date);
    case Comparison::Size:
        return compareValues(a.size, b.size);
    case Comparison::Counter:
        return compareValues(a.integer, b.integer);
    case Comparison::Location:
    case Comparison::RasterSignature:
        return compareTexts(a.text, b.text);
    case Comparison::TagValue:
        // ZRSortStringsViaSortStrings: the sort strings, then the values themselves.
        if (a.text == b.text)
            return 0;
        if (const int result = compareTexts(a.sortText, b.sortText))
            return result;
        return ZRSortStrings(a.text, b.text);
    }
    return 0;
}

// A share of the keys that is worth a thread of its own.
constexpr size_t kKeysPerSortShare = 16384;

// The keys of the date order (items before other values, containers first, then
// by date) sorted in shares on several threads and merged pairwise, when no two
// of them tie on their dates; false (the keys left as they were) when two do. As
// no comparison then ties, each pair of neighbours in the result was compared by
// kind or date alone, so the result is the one order of those keys, the one a
// single stable sort with the ties' further steps gives too.
template <class Key>
bool sortUntiedDateKeysOnThreads(std::vector<Key>& keys, int threads)
{
    const size_t shares = std::min(size_t(std::max(threads, 1)), keys.size() / kKeysPerSortShare);
    if (shares < 2)
        return false;
    dateSortingBinSize(); // read here: the threads find it set
    std::atomic<bool> tied { false };
    const auto less = [&tied](const Key& x, const Key& y) {
        const bool xIsItem = x.entry->item != nullptr;
        const bool yIsItem = y.entry->item != nullptr;
        if (!xIsItem || !yIsItem)
            return xIsItem && !yIsItem;
        if (x.isContainer != y.isContainer)
            return x.isContainer;
        if (const int result = compareDateTimes(x.date, y.date))
            return result < 0;
        tied.store(true, std::memory_order_relaxed);
        return false;
    };
    std::vector<Key> work(keys);
    std::vector<size_t> bounds;
    for (size_t share = 0; share <= shares; ++share)
        bounds.push_back(keys.size() * share / shares);
    ZRRunConcurrentWork(int(shares), [&](int share) {
        std::stable_sort(work.begin() + qsizetype(bounds[size_t(share)]),
            work.begin() + qsizetype(bounds[size_t(share) + 1]), less);
    });
    std::vector<Key> merged(work.size());
    while (bounds.size() > 2 && !tied.load()) {
        // Neighbouring runs merged on threads of their own, the left one's keys
        // first among equals; an odd last run is copied.
        const size_t runs = bounds.size() - 1;
        ZRRunConcurrentWork(int((runs + 1) / 2), [&](int pair) {
            const size_t first = bounds[size_t(pair) * 2];
            const size_t middle = bounds[std::min(size_t(pair) * 2 + 1, runs)];
            const size_t last = bounds[std::min(size_t(pair) * 2 + 2, runs)];
            std::merge(work.begin() + qsizetype(first), work.begin() + qsizetype(middle),
                work.begin() + qsizetype(middle), work.begin() + qsizetype(last), merged.begin() + qsizetype(first),
                less);
        });
        std::vector<size_t> joined;
        for (size_t bound = 0; bound < bounds.size(); bound += 2)
            joined.push_back(bounds[bound]);
        if (joined.back() != bounds.back())
            joined.push_back(bounds.back());
        bounds.swap(joined);
        work.swap(merged);
    }
    if (tied.load())
        return false;
    keys.swap(work);
    return true;
}

void sortLibraryItemArray(ZRArray& items, ZRLibraryItemSortFunction function, void* context,
    const std::vector<ZRDateSortKeys>* keys, int threads)
{
    if (items.count() < 2)
        return;
    // The interfaces stay where they are; the sort moves plain pointers.
    std::vector<ZRValueItem> interfaces;
    interfaces.reserve(size_t(items.count()));
    // The values the library-item order and the date order compare are taken once
    // per item rather than at every comparison: the criterion's value and the date
    // up front, the name chain's values and the iPhoto time (which only ties ask
    // for) when first asked.
    struct Entry {
        ZRLibraryItem* item;
        qsizetype index;
        bool isContainer = false;
        double date = 0;
        CriterionKey key;
        mutable std::optional<double> iPhotoTime;
        mutable std::optional<bool> isOthers;
        mutable std::optional<ZRSortStringKey> sortName;
        mutable std::optional<ZRSortStringKey> displayName;
        mutable std::optional<ZRDate> exactDate;
        mutable std::optional<QString> uniqueID;
        double iPhotoTimeInterval() const
        {
            if (!iPhotoTime)
                iPhotoTime = item->iPhotoTimeInterval();
            return *iPhotoTime;
        }
        bool isSubdivisionOthersGroup() const
        {
            if (!isOthers)
                isOthers = isContainer && isSubdivisionOthers(*item);
            return *isOthers;
        }
    };
    // The "Other" group after its siblings, for two items of one kind.
    const auto compareOthers = [](const Entry& x, const Entry& y) {
        if (x.isContainer && x.isSubdivisionOthersGroup() != y.isSubdivisionOthersGroup())
            return x.isSubdivisionOthersGroup() ? 1 : -1;
        return 0;
    };
    // nameChain on the values taken; the names are collated once each.
    const auto compareNames = [](const Entry& x, const Entry& y) {
        const auto names = [&](std::optional<ZRSortStringKey>& a, std::optional<ZRSortStringKey>& b,
                               QString (ZRLibraryItem::*read)()) {
            return takenOnce(x.item, a, read).compare(takenOnce(y.item, b, read));
        };
        int result = names(x.sortName, y.sortName, &ZRLibraryItem::sortName);
        if (result == 0)
            result = names(x.displayName, y.displayName, &ZRLibraryItem::displayName);
        if (result == 0) {
            result = compareValues(
                takenOnce(x.item, x.exactDate, &ZRLibraryItem::date), takenOnce(y.item, y.exactDate, &ZRLibraryItem::date));
        }
        if (result == 0) {
            result = compareTexts(takenOnce(x.item, x.uniqueID, &ZRLibraryItem::uniqueLibraryID),
                takenOnce(y.item, y.uniqueID, &ZRLibraryItem::uniqueLibraryID));
        }
        return result;
    };
    // ZRCompareLibraryItems without a context, for two items of one kind.
    const auto compareNameChain = [&](const Entry& x, const Entry& y) {
        if (const int others = compareOthers(x, y))
            return others;
        return compareNames(x, y);
    };
    const bool byDate = function == &ZRCompareLibraryItemsByDate;
    const bool byCriterion = function == &ZRCompareLibraryItems;
    const ZRSortContext* sortContext = ZRSortContext::fromPointer(context);
    const Comparison comparison = byCriterion && sortContext ? sortContext->comparison() : Comparison::NameChain;
    const bool invert = byCriterion && sortContext && sortContext->invert();
    std::vector<Entry> entries;
    entries.reserve(size_t(items.count()));
    for (qsizetype index = 0; index < items.count(); ++index) {
        interfaces.push_back(ZRLibraryItemFromValue(items.objectAtIndex(index)));
        Entry entry { interfaces.back().get(), index };
        if (!entry.item) {
            entries.push_back(entry);
            continue;
        }
        if (byDate || byCriterion)
            entry.isContainer = entry.item->isContainer();
        if (keys && size_t(index) < keys->size()) {
            entry.date = (*keys)[size_t(index)].date.secondsSinceReferenceDate();
            entry.iPhotoTime = double((*keys)[size_t(index)].iPhotoTime);
        } else if (byDate || comparison == Comparison::Date) {
            entry.date = entry.item->date().secondsSinceReferenceDate();
        }
        if (byCriterion)
            entry.key = criterionKeyOf(*entry.item, comparison, sortContext);
        entries.push_back(entry);
    }
    // The same steps as ZRCompareLibraryItemsByDate with its tie marker: the dates,
    // then the iPhoto times.
    const auto compareDates = [](const Entry& x, const Entry& y) {
        if (const int result = compareDateTimes(x.date, y.date))
            return result;
        return compareValues(x.iPhotoTimeInterval(), y.iPhotoTimeInterval());
    };
    // The same steps as ZRCompareLibraryItems, on the values taken.
    const auto compareByCriterion = [&](const Entry& x, const Entry& y) {
        if (x.isContainer != y.isContainer)
            return x.isContainer ? -1 : 1;
        if (const int others = compareOthers(x, y))
            return others;
        int result = comparison == Comparison::Date ? compareDates(x, y) : compareCriterionKeys(x.key, y.key, comparison);
        if (result != 0)
            return invert ? -result : result;
        // After a tie of the criterion the names decide ascending; without a
        // criterion of its own the name order is the order, and inverts.
        result = compareNames(x, y);
        return invert && comparison == Comparison::NameChain ? -result : result;
    };
    // The same steps as ZRCompareLibraryItemsByDate, on the values taken.
    const auto compareByDate = [context, &compareDates, &compareNameChain](const Entry& x, const Entry& y) {
        if (x.isContainer != y.isContainer)
            return x.isContainer ? -1 : 1;
        if (const int result = compareDates(x, y))
            return result;
        if (context == ZRSortContext::tieMarker())
            return 0;
        if (!context)
            return compareNameChain(x, y);
        return ZRCompareLibraryItems(*x.item, *y.item, context);
    };
    // A merge sort never leaves the range, also when a comparator is no strict
    // weak order (dates that tie within 0.1 seconds are not transitive). It moves
    // small keys (the date order's first steps with a pointer to the entry) rather
    // than the entries with their cached values, some 200 bytes each; most
    // comparisons of the date order end on the keys.
    struct Key {
        const Entry* entry;
        double date;
        bool isContainer;
    };
    std::vector<Key> order;
    order.reserve(entries.size());
    for (const Entry& entry : entries)
        order.push_back(Key { &entry, entry.date, entry.isContainer });
    const auto less = [&](const Key& x, const Key& y) {
        if (!x.entry->item || !y.entry->item)
            return x.entry->item && !y.entry->item;
        if (byCriterion)
            return compareByCriterion(*x.entry, *y.entry) < 0;
        if (!byDate)
            return function(*x.entry->item, *y.entry->item, context) < 0;
        if (x.isContainer != y.isContainer)
            return x.isContainer;
        if (const int result = compareDateTimes(x.date, y.date))
            return result < 0;
        return compareByDate(*x.entry, *y.entry) < 0;
    };
    if (!byDate || !sortUntiedDateKeysOnThreads(order, threads))
        std::stable_sort(order.begin(), order.end(), less);
    const QList<ZRValue> unsorted = items.list();
    QList<ZRValue>& list = items.mutableList();
    for (size_t position = 0; position < order.size(); ++position)
        list[qsizetype(position)] = unsorted[order[position].entry->index];
}

} // namespace

void ZRSortLibraryItemArrayByDate(ZRArray& items) { ZRSortLibraryItemArray(items, &ZRCompareLibraryItemsByDate, nullptr); }

void ZRSortLibraryItemArrayByDate(ZRArray& items, const std::vector<ZRDateSortKeys>& keys)
{
    sortLibraryItemArray(items, &ZRCompareLibraryItemsByDate, nullptr, &keys);
}

int ZRSortTags(const ZRValue& a, const ZRValue& b, void*)
{
    const QString tagA = a.toDictionary().stringForKey(QStringLiteral("Tag")).toLower();
    const QString tagB = b.toDictionary().stringForKey(QStringLiteral("Tag")).toLower();
    const QLatin1String tags("tags");
    const bool aIsTags = tagA == tags;
    if (aIsTags != (tagB == tags))
        return aIsTags ? -1 : 1;
    return aIsTags ? 0 : ZRSortStrings(tagA, tagB);
}

int ZRSortTitledObjects(const QAction* a, const QAction* b, void*)
{
    return ZRSortStrings(a ? a->text() : QString(), b ? b->text() : QString());
}

int ZRSortURLs(const QUrl& a, const QUrl& b, void*)
{
    return ZRSortStrings(a.toString(QUrl::FullyEncoded), b.toString(QUrl::FullyEncoded));
}

int ZRSortReadablePaths(const QString& a, const QString& b, void*)
{
    return ZRSortStrings(readablePathRepresentation(a), readablePathRepresentation(b));
}

int ZRSortObjectsByPointerValue(const void* a, const void* b, void*) { return std::less<const void*>()(a, b) ? -1 : 1; }
