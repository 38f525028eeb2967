/*
 * Keeps the top-level storages of the library tree, builds the search and tag value indexes on
 * demand, and runs parsed queries that may ask for duplicates. Both indexes and an ungrouped
 * search read the same list of filtered movies. In a query the words filter first; without
 * duplicate components the hits go straight to the result. With them, the hits become candidates
 * that get a comparison text, are sorted by it and are then paired with their neighbours.
 */
#include "library/controller/ZRMainControllerLibrary.h"

#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/search/ZRParsedQuery.h"
#include "library/search/ZRSearchHooks.h"
#include "library/search/ZRSearchIndex.h"
#include "library/tags/ZRTagValueIndex.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

// Begins with created, empty collections, since a default-constructed one is nil.
ZRMainControllerLibrary::ZRMainControllerLibrary()
    : m_library(ZRArray::create())
    , m_containersByID(ZRDictionary::create())
    , m_nonProxyUnfilteredMovieRepresentations(ZRArray::create())
    , m_nonProxyFilteredMovieRepresentations(ZRArray::create())
    , m_allTagTypes(ZRDictionary::create())
{
}

// Defined here, where both index types are complete, so that the members owning them can be
// destroyed.
ZRMainControllerLibrary::~ZRMainControllerLibrary() = default;

// Built from the filtered movies at the first call and reused while m_searchIndex holds it. A
// reference kept by a caller is valid no longer than that.
const ZRSearchIndex& ZRMainControllerLibrary::searchIndex()
{
    if (!m_searchIndex)
        m_searchIndex = std::make_unique<ZRSearchIndex>(m_nonProxyFilteredMovieRepresentations);
    return *m_searchIndex;
}

// Made on first use like the search index, but handed out for changes as well.
ZRTagValueIndex& ZRMainControllerLibrary::tagValueIndex()
{
    if (!m_tagValueIndex)
        m_tagValueIndex = std::make_unique<ZRTagValueIndex>(m_nonProxyFilteredMovieRepresentations);
    return *m_tagValueIndex;
}

void ZRMainControllerLibrary::setLibrary(const ZRArray& library)
{
    // A nil library becomes an empty one, so the storage lookups and insertions always have a list
    // to work on.
    m_library = library.isNil() ? ZRArray::create() : library;
    // The facts name the movies of the library that was.
    m_smartMovieFacts.clear();
}

// Finds a storage by its "Top Level" role, not by its title, which is localized. The first match
// wins, and a nil dictionary means there is none.
ZRDictionary ZRMainControllerLibrary::existingTopLevelStorage(const QString& role) const
{
    for (const ZRValue& item : m_library) {
        const ZRDictionary storage = item.toDictionary();
        if (storage.stringForKey(QStringLiteral("Top Level")) == role)
            return storage;
    }
    return {};
}

ZRDictionary ZRMainControllerLibrary::topLevelStorageWithName(
    const QString& role, const ZRDictionary& afterStorage, bool createIfNecessary)
{
    // An existing storage is returned where it stands; afterStorage only matters for a new one.
    // Without createIfNecessary the result may be nil.
    if (const ZRDictionary existing = existingTopLevelStorage(role); !existing.isNil() || !createIfNecessary)
        return existing;
    ZRDictionary storage = ZRLibraryContainer::create(ZRLocalizedString(role)).record();
    storage.setObject(role, QStringLiteral("Top Level"));
    // The new storage goes right behind afterStorage, so index 1 gives position 2. If that is nil
    // or not in the library, -1 leads to appending at the end.
    const qsizetype after = afterStorage.isNil() ? -1 : m_library.indexOfObjectIdenticalTo(afterStorage);
    if (after >= 0)
        m_library.insertObject(storage, after + 1);
    else
        m_library.addObject(storage);
    return storage;
}

ZRDictionary ZRMainControllerLibrary::libraryStorage()
{
    return topLevelStorageWithName(QStringLiteral("Library"), ZRDictionary(), true);
}

// --- Searching ---

namespace {

enum class ZRDuplicateKind { Name, Location, Raster, Size, Time, Tag };

// Several words share a kind, such as "size" and "filesize". Any other word is taken as a tag
// name, so "genre" gives Tag. The lookup is case-sensitive and expects lower case.
ZRDuplicateKind duplicateKind(const QString& component)
{
    static const QHash<QString, ZRDuplicateKind> kinds {
        { QStringLiteral("name"), ZRDuplicateKind::Name },
        { QStringLiteral("location"), ZRDuplicateKind::Location },
        { QStringLiteral("raster"), ZRDuplicateKind::Raster },
        { QStringLiteral("signature"), ZRDuplicateKind::Raster },
        { QStringLiteral("size"), ZRDuplicateKind::Size },
        { QStringLiteral("filesize"), ZRDuplicateKind::Size },
        { QStringLiteral("time"), ZRDuplicateKind::Time },
        { QStringLiteral("duration"), ZRDuplicateKind::Time },
    };
    return kinds.value(component, ZRDuplicateKind::Tag);
}

QString duplicateSortCriterionForComponent(const QString& component)
{
    switch (duplicateKind(component)) {
    case ZRDuplicateKind::Name:
        return QStringLiteral("GroupListName");
    case ZRDuplicateKind::Location:
        return QStringLiteral("GroupListLocation");
    case ZRDuplicateKind::Raster:
        return QStringLiteral("GroupListRasterSignature");
    case ZRDuplicateKind::Size:
        return QStringLiteral("GroupListSize");
    case ZRDuplicateKind::Time:
        return QStringLiteral("GroupListTime");
    case ZRDuplicateKind::Tag:
        break;
    }
    // Only the tag kind gets here, and its criterion carries the tag name, as in
    // "AccessoryTagListName: genre".
    return QStringLiteral("AccessoryTagListName: ") + component;
}

// The movie's value for one duplicate kind, as compared.
QString duplicateValue(ZRLibraryItem& movie, const QString& component)
{
    switch (duplicateKind(component)) {
    case ZRDuplicateKind::Name:
        return movie.displayName();
    case ZRDuplicateKind::Location:
        return ZRCurrentSearchHooks().urlString(movie);
    case ZRDuplicateKind::Raster:
        return movie.stillImageRasterSignature();
    case ZRDuplicateKind::Size:
        // The text does not tell whether the size was known; hasDuplicateValue() checks that
        // separately.
        return QString::number(movie.movieFileSize().unsignedLongLongValue());
    case ZRDuplicateKind::Time: {
        // Whole seconds, truncated toward zero, as a signed 32-bit number.
        const double seconds = std::trunc(movie.duration());
        // Limited before the cast, because converting an out-of-range double to an integer is
        // undefined. NaN passes through the clamp and is turned into 0 below. A duration of 61.9
        // gives "61".
        const double limited = std::clamp(
            seconds, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max()));
        return QString::number(std::isnan(seconds) ? 0 : qint32(limited));
    }
    case ZRDuplicateKind::Tag:
        return movie.cachedLowercaseValueForLowercaseTag(component);
    }
    return {};
}

// Two pictures show the same thing when their visible areas are equal, one holds
// the other, or they overlap by more than half of the smaller one.
bool visibleAreasMatch(const QRectF& area, const QRectF& otherArea)
{
    // Equality needs its own test: contains() is false for null rectangles, and two null areas are
    // meant to match here.
    if (area == otherArea || area.contains(otherArea) || otherArea.contains(area))
        return true;
    // Two 100 by 100 areas shifted sideways by 40 overlap by 6000, more than half of 10000, and
    // match. Shifted by 50 they share exactly 5000, which is not enough. Separate areas give an
    // overlap of 0.
    const QRectF overlap = area.intersected(otherArea);
    const double smaller = std::min(area.width() * area.height(), otherArea.width() * otherArea.height());
    return overlap.width() * overlap.height() > 0.5 * smaller;
}

// Whether the movie has a value of that kind to compare at all: a picture
// signature, a known file size, a value of the tag.
bool hasDuplicateValue(ZRLibraryItem& movie, const QString& component, const QString& value)
{
    switch (duplicateKind(component)) {
    case ZRDuplicateKind::Raster:
    case ZRDuplicateKind::Tag:
        return !value.isEmpty();
    case ZRDuplicateKind::Size:
        return !movie.movieFileSize().isNil();
    // Names, locations and times count as present even when their text is empty or zero.
    default:
        return true;
    }
}

// A movie that may be part of a pair. One missing value among the requested kinds sets lacksValue
// for good and keeps the movie out of every pair.
struct ZRDuplicateCandidate {
    ZRValue movie;
    std::shared_ptr<ZRLibraryItem> item;
    QString comparisonValue;
    bool lacksValue = false;
};

} // namespace

// Appends to matches without clearing it. A nil group searches all filtered movies. Proxies are
// made only when a movie enters the result, so the steps before that compare the identities of the
// movies themselves.
void ZRMainControllerLibrary::addMatchesForParsedQuery(ZRArray& matches, const ZRParsedQuery& query,
    const ZRLibraryContainer& group, bool searchName, bool searchMetadata, bool searchLocation,
    QString* duplicateSortCriterion, bool makeSearchResultProxies)
{
    const ZRSearchHooks& hooks = ZRCurrentSearchHooks();
    const auto match = [&](const ZRValue& movie) {
        return makeSearchResultProxies ? hooks.searchResultProxy(movie) : movie;
    };
    const ZRArray all = m_nonProxyFilteredMovieRepresentations;
    const bool hasGroup = !group.isNil();
    const ZRArray members = hasGroup ? ZRLibraryContainer(group).allUnproxiedMovieChildren() : all;
    // Set only with a group: partners must then be members too, and the search never leaves the
    // group.
    const bool exclusive = hasGroup
        && ZRUserDefaults::standardUserDefaults().boolForKey(
            QStringLiteral("Group Search Excludes Outside Duplicates"));
    const QStringList components = query.duplicateComponents();
    const bool hasWords = !query.regularComponentAlternativeCollections().isEmpty();

    // The movies that may pair up: each one once, even where a folder lists a
    // movie in two of its subgroups (it would pair with itself).
    std::vector<ZRDuplicateCandidate> candidates;
    QSet<const void*> candidateIdentities;
    const auto addCandidate = [&](const ZRValue& movie, std::shared_ptr<ZRLibraryItem> item) {
        if (!candidateIdentities.contains(ZRLibraryItemIdentity(movie))) {
            candidateIdentities.insert(ZRLibraryItemIdentity(movie));
            candidates.push_back({ movie, std::move(item), QString() });
        }
    };
    // A query with neither words nor duplicate components finds nothing, not everything.
    if (!hasWords) {
        if (components.isEmpty())
            return;
        for (const ZRValue& movie : exclusive ? members : all) {
            if (std::shared_ptr<ZRLibraryItem> item = ZRLibraryItemFromValue(movie))
                addCandidate(movie, std::move(item));
        }
    } else {
        // Duplicates may have their partner outside the group.
        const ZRArray searched = components.isEmpty() || exclusive ? members : all;
        const ZRSearchIndex& index = searchIndex();
        qsizetype position = -1;
        for (const ZRValue& movie : searched) {
            // Advanced before any continue, so that it stays the movie's place in the searched
            // list even after skipped movies.
            ++position;
            // Movies of the index are matched on their prepared texts; others (none
            // in a group of the library) are asked.
            if (const ZRSearchIndex::Entry* entry = index.entryFor(movie, position)) {
                if (!query.isMatch(*entry, searchName, searchMetadata, searchLocation))
                    continue;
                // Without duplicate components an indexed hit is finished here and needs no item
                // object. With them it goes on to the query on the item below, which it must pass
                // as well.
                if (components.isEmpty()) {
                    matches.addObject(match(movie));
                    continue;
                }
            }
            std::shared_ptr<ZRLibraryItem> item = ZRLibraryItemFromValue(movie);
            if (!item || !query.isMatch(*item, searchName, searchMetadata, searchLocation))
                continue;
            if (components.isEmpty())
                matches.addObject(match(movie));
            else
                addCandidate(movie, std::move(item));
        }
    }
    if (components.isEmpty())
        return;

    // Each kind's value chained before the values of the kinds before it.
    bool comparesRaster = false;
    for (const QString& component : components) {
        comparesRaster = comparesRaster || duplicateKind(component) == ZRDuplicateKind::Raster;
        for (ZRDuplicateCandidate& candidate : candidates) {
            const QString value = duplicateValue(*candidate.item, component);
            candidate.lacksValue = candidate.lacksValue || !hasDuplicateValue(*candidate.item, component, value);
            // For "name" then "size", a movie "a" of 500 bytes first gets "a", then "500" in front
            // of it, with the separator after each. The separator keeps "1" and "23" apart from
            // "12" and "3".
            candidate.comparisonValue = value + QStringLiteral("\n/\n") + candidate.comparisonValue;
        }
    }
    // Brings equal texts next to each other, which the pairing loop relies on. Both must ignore
    // case in the same way, or equal values could end up apart. Ties keep the order in which they
    // were collected.
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const ZRDuplicateCandidate& a, const ZRDuplicateCandidate& b) {
            return a.comparisonValue.compare(b.comparisonValue, Qt::CaseInsensitive) < 0;
        });

    QSet<const void*> memberIdentities;
    // Candidates may come from the whole library here, so a pair has to be tied to the group. In
    // an exclusive search all candidates are members already.
    const bool needsMember = hasGroup && !exclusive;
    if (needsMember) {
        for (const ZRValue& movie : members)
            memberIdentities.insert(ZRLibraryItemIdentity(movie));
    }
    ZRArray pairedMovies = ZRArray::create();
    QSet<QString> pairedIDs;
    // In a run of three equal movies A, B and C the middle one belongs to two pairs; the ID set
    // enters it once.
    const auto enterPaired = [&](const ZRDuplicateCandidate& candidate) {
        const QString uniqueID = candidate.item->uniqueLibraryID();
        if (!pairedIDs.contains(uniqueID)) {
            pairedIDs.insert(uniqueID);
            pairedMovies.addObject(candidate.movie);
        }
    };
    // Starts at the second candidate, so an empty or single-entry list makes no pairs.
    for (size_t i = 1; i < candidates.size(); ++i) {
        const ZRDuplicateCandidate& previous = candidates[i - 1];
        const ZRDuplicateCandidate& current = candidates[i];
        if (previous.comparisonValue.compare(current.comparisonValue, Qt::CaseInsensitive) != 0)
            continue;
        // One member is enough, and its partner from outside the group is then entered too.
        if (needsMember && !memberIdentities.contains(ZRLibraryItemIdentity(previous.movie))
            && !memberIdentities.contains(ZRLibraryItemIdentity(current.movie)))
            continue;
        // Movies without a picture signature are never picture duplicates, nor are
        // movies of unknown size size duplicates or movies without the tag tag duplicates.
        if (current.lacksValue || previous.lacksValue)
            continue;
        if (comparesRaster && !visibleAreasMatch(hooks.visibleArea(*previous.item), hooks.visibleArea(*current.item)))
            continue;
        enterPaired(previous);
        enterPaired(current);
    }
    for (const ZRValue& movie : pairedMovies)
        matches.addObject(match(movie));

    // Several kinds have no single criterion: the matches stay in comparison order and the
    // caller's criterion is left unchanged.
    if (components.size() != 1)
        return;
    const QString criterion = duplicateSortCriterionForComponent(components.first());
    // A caller that passes a string gets the criterion and unsorted matches. Otherwise the whole
    // array is sorted here, including entries it held before the call.
    if (duplicateSortCriterion)
        *duplicateSortCriterion = criterion;
    else
        hooks.sortLibraryItems(matches, criterion, false);
}
