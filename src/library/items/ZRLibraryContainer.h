#pragma once

#include "library/items/ZRLibraryItem.h"
#include "library/items/ZRListID.h"
#include "library/search/ZRSearchState.h"

#include <QImage>
#include <QString>

class QMenu;
class QKeyEvent;

// A container of the library tree (storage, section, group, static or smart
// playlist, generated subgroup, category or online container) is a shared mutable
// record whose "Type" ends in "Container"; its children sit under "Children" and
// its derived lists and aggregates are cached in it under transient keys. The
// library index and the views read and write those keys directly, so the record
// stays the container: this class is only a handle over it. Making a handle is
// cheap, copies share the one record, and two handles are equal when they hold the
// same record. See docs/library-items.md.
//
// Every record answers the item interface (spacer rows of the source list too);
// the operations that write into the record (IDs, caches) leave spacers alone.
// Everything here runs on the main thread, except what a smart group's evaluation
// asks of its own group and subgroups on its worker (docs/smart-groups.md): the
// names, roles and unique IDs, the children lists and their invalidation, the date
// aggregates the date order reads, and the manual order read from a given stable
// ancestor (indexSequenceFromNonVolatileAncestor with the ancestor passed in; the
// form without one searches the whole tree).
class ZRLibraryContainer final : public ZRLibraryItem {
public:
    ZRLibraryContainer() = default; // a handle over nil
    explicit ZRLibraryContainer(ZRDictionary record)
        : m_record(std::move(record))
    {
    }
    // A handle over the record the value holds (nil for any other value).
    static ZRLibraryContainer fromValue(const ZRValue& value) { return ZRLibraryContainer(value.toDictionary()); }
    // A new empty container record {"Type": "Container"}, with a name when given.
    static ZRLibraryContainer create(const QString& name = QString());
    // Whether the value is a record whose "Type" ends in "Container".
    static bool isContainerValue(const ZRValue& value);
    // Whether the value is a movie representation (an object answering the item
    // interface as a movie).
    static bool isMovieValue(const ZRValue& value);

    // The record itself (a handle that shares it).
    ZRDictionary record() const { return m_record; }
    bool isNil() const { return m_record.isNil(); }
    bool operator==(const ZRLibraryContainer& other) const { return m_record.isIdenticalTo(other.m_record); }

    // The item interface.
    QString displayName() override;
    QString sortName() override;
    bool isSpacer() override;
    QString topLevelRole() override;
    bool isContainer() override;
    bool isSmartGroup() override;
    bool isSubsmartGroup() override;
    bool isNonSubsmartSmartGroup() override;
    bool isMovieRepresentation() override { return false; }
    bool isILifeItem() override;
    bool isOnlineItem() override;
    bool isLibraryStorageMoviesSection() override;
    bool isStorageSection() override;
    bool isProxy() override { return false; }
    bool isStaticPlaylistProxy() override { return false; }
    ZRValue proxyOriginal() override { return {}; }
    ZRValue unproxiedSelf() override { return m_record; }
    QString stillImageRasterSignature() override { return {}; }
    QImage posterImage() override { return {}; }
    ZRValue rating() override;
    QString path() override { return {}; }
    QString locationKey() override;
    QString cachedLowercaseValueForLowercaseTag(const QString& lowercaseTag) override;
    ZRValue counter() override;
    ZRDate date() override;
    ZRDate creationDate() override;
    ZRDate lastPlaybackDate() override;
    qint64 iPhotoTimeInterval() override;
    double duration() override;
    ZRValue movieFileSize() override;
    float downloadFraction() override;
    float conversionFraction() override;
    QString uniqueLibraryID() override;
    void setUniqueLibraryID(const QString& uniqueID) override;
    QImage icon() override;
    void setITunesItem(const ZRDictionary& item) override;
    void invalidateDisplayNameRecursively() override;
    void invalidateSortNameRecursively() override;
    void addTagValuesFromSubdivisionBranch(const ZRDictionary& branch) override;

    // Roles beyond the item interface.
    QString iLifeRole();
    QString onlineRole();
    bool isLibraryStorageSection();
    // Whether the group shows generated subgroups: "Subdivided", or criteria that
    // ask for a subdivision (see the source for the rule).
    bool isSubdivided();
    // Subdivided, and every raw child is a generated subgroup (no movie beside them).
    bool isSubdividedWithoutEffectiveOthersFlattening();

    // The name of the icon of a container without "Library Section".
    QString iconName();
    // The container's name, with its item count when asked ("Name (3)").
    QString folderNameIncludingNumberOfDisplayChildren(bool includingCount);
    // The item count shown beside the name, by the user default "Item Count Mode".
    quint64 numberOfChildrenToDisplay();

    // Smart-group criteria: the stored record, and the form the evaluator reads
    // (only enabled tag rules, with lower-case tag and value), cached until
    // setCriteria stores new criteria.
    void setCriteria(const ZRDictionary& criteria);
    ZRDictionary activeCriteria();

    // A record carrying one of the menu-delegate markers fills its menu when the
    // menu is about to show ("_TagBrowserMenuDelegate_",
    // "_ContextBrowserMenuDelegate_", "_MainLibraryMenuDelegate_").
    void menuNeedsUpdate(QMenu* menu);
    // Key equivalents never fill these menus.
    bool menuHasKeyEquivalent(QMenu* menu, QKeyEvent* event, QObject** target, QString* action);

    // The stages of the children: raw (stored), filtered, sorted, and their group
    // and movie parts, and all movies below as originals; each cached in the
    // record until invalidateChildrenRecursively drops the caches. A stage that
    // changes nothing caches its input array itself. Filtering hides the hidden
    // sections of the Library storage and, in ordinary groups while "Missing Movies
    // Mode" is 0, movies of missing volumes; sorting follows the container's order
    // (top-level storages keep theirs). See docs/container-children.md.
    ZRArray rawChildren();
    // The record's "Children", made when missing, whatever the record's type (the
    // storages of old libraries may lack one).
    static ZRArray childrenOfRecord(ZRDictionary record);
    ZRArray filteredChildren();
    ZRArray sortedChildren();
    ZRArray sortedGroupChildren();
    ZRArray sortedMovieChildren();
    ZRArray allUnproxiedMovieChildren();
    ZRArray allUnproxiedMovieChildrenFromFilteredChildren(bool filtered);
    void invalidateChildrenRecursively(bool recursive);
    void invalidateChildren() { invalidateChildrenRecursively(false); }

    // Progress of the downloads or conversions below: the mean fraction, where
    // movies that are not downloading (converting) count as finished; with a
    // long-term count n above the number of movies, the n - count movies that
    // already left count as finished too. -1 without movies.
    float downloadFractionWithLongTermCount(qsizetype longTermCount);
    float conversionFractionWithLongTermCount(qsizetype longTermCount);

    // View settings that survive regeneration: sort criterion, direction, display
    // mode and manual order. A volatile container (a generated subgroup, a category
    // of an external media library) keeps them in its nearest stable ancestor's
    // "Subgroup Settings" under its unique ID, and falls back to the ancestor's
    // own setting where it has none. See docs/sorting.md.
    //
    // The record that holds this container's settings: itself, its stable
    // ancestor, or nil for the top-level storages that keep none.
    ZRDictionary nonVolatileAncestorOrSelf();
    ZRValue volatilityResistantSettingForKey(
        const QString& key, bool fallBack, const ZRDictionary& nonVolatileAncestor = {}, bool* didFallBack = nullptr);
    ZRListID sortCriterionAccordingToNonVolatileAncestor(bool* didFallBack, bool observeDuplicateSearchOverride);
    bool sortsDescendingAccordingToNonVolatileAncestor(bool* didFallBack = nullptr);
    // 0 list, 10 previews, 11 covers; -1 without fallback when the container has
    // no mode of its own.
    int displayModeByFallingBackToNonVolatileAncestorOrUserDefaults(bool fallBack, bool convertOldSettings);
    int displayMode() { return displayModeByFallingBackToNonVolatileAncestorOrUserDefaults(true, false); }
    // The manual order (unique IDs), without fallback; empty when there is none.
    QStringList indexSequenceFromNonVolatileAncestor(const ZRDictionary& nonVolatileAncestor = {});

    // The mutable record to write this container's settings into (the stable
    // ancestor is handed out for a volatile container).
    ZRDictionary volatilityResistantSettingsFromNonVolatileAncestor(ZRDictionary* nonVolatileAncestor = nullptr);
    // Stores a setting (nil is ignored). The first value a volatile container
    // stores for a key the ancestor has none for is stored in the ancestor too, so
    // it becomes the default of every sibling.
    void setVolatilityResistantSetting(const ZRValue& value, const QString& key, bool invalidateChildren);
    // A null criterion stores manual order.
    void setSortCriterion(const ZRListID& criterion, bool invalidateChildren);
    void setSortsDescending(bool descending, bool invalidateChildren);
    void setDisplayMode(int mode); // negative modes are ignored
    void setIndexSequence(const QStringList& uniqueIDs); // stored for two IDs or more
    // Drops a volatile container's own criterion and direction (and its manual
    // order, re-sorting the raw children by date); NO for a stable container.
    bool removeVolatileSortCriterionAndIndexSequence(bool withIndexSequence);

    // Online containers: one page of a video-site search, fetched on a thread of its
    // own, and merging its results on the main thread (acquisition/web/ZROnlineSearch).
    void getOnlineMatches(const ZRDictionary& request);
    void storeOnlineMatches(const ZRDictionary& results);

    // Searching (see docs/search.md). The query text lives in the user defaults
    // under the container's query name: "Filter", shared by every ordinary
    // container, or the online role followed by " Search". The results are kept
    // under "Search" (ZRSearchState) until the container is invalidated (online
    // containers keep them) or another query or other options replace them.
    QString queryName();
    QString query();
    void setQuery(const QString& query);
    ZRSearchState searchState();
    // The sorted results for the query, or nil when it parses to nothing (the state
    // is removed then) or when nothing is cached and searching is not asked for. An
    // online container answers the results fetched so far, or starts fetching: the
    // first pages of a new query (answering an empty list), or the next pages when
    // more are asked for (answering nil).
    ZRArray sortedMovieChildrenForQuery(const QString& query, bool searchIfNotCached, bool getMoreOnlineChildren);
    ZRArray sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems(bool getMoreOnlineItems);
    // The results for the current query when a state with results is kept; never searches.
    ZRArray cachedSortedMovieChildrenForCurrentQuery();
    bool canGetMoreOnlineChildren();
    // The items in the container's order (its effective criterion, observing the
    // order of a duplicate search, and direction; manual order keeps the given order
    // or reverses it): the given (mutable) array sorted in place, or a new array when
    // asked for one.
    ZRArray sortLibraryItems(const ZRArray& items, bool returnNewArrayIfNecessary);

private:
    void startOnlineMatchesFetch(const ZRDictionary& request);
    ZRArray availableOnlineMatches(const ZRSearchState& state);

    bool isImmutableRecord() { return isSpacer(); }
    ZRArray sortedChildrenPassing(const QString& cacheKey, bool (*test)(const ZRValue&));
    ZRDate dateWithAggregateKey(
        const QString& key, ZRDate (ZRLibraryItem::*operation)(), bool inferFromMovieChildrenRegardlessOfType);
    QImage sectionIcon(const QString& section);

    ZRDictionary m_record;

    // --- Children: rearranging, lookups and positions (ZRLibraryContainerChildren.cpp) ---
public:
    // Whether the user may reorder the children by dragging. With theory NO, a
    // container in another order may be changed to manual order first (keeping
    // what shows now), when the user defaults "Toggle Manual Sorting
    // Automatically..." allow it.
    bool canRearrangeChildrenInTheory(bool theory, const ZRListID& currentSortCriterion);
    bool canRearrangeChildrenInTheory(bool theory);
    // The item with the unique ID among the current search results, else among the
    // raw children; nil when neither holds it.
    ZRValue childWithUniqueLibraryID(const QString& uniqueID);
    // The 0-based place of the movie among the sorted movie children (else among
    // the cached results of the current query) and their number; NO, with the out
    // values untouched, when the container has no movies or the movie is not there.
    bool getIndex(qsizetype* index, qsizetype* numberOfMovieSiblings, const ZRValue& child);

private:
    // The children without movies on missing volumes, for the containers that
    // hide them ("Missing Movies Mode" 0); the same array when nothing is hidden.
    ZRArray withoutMoviesOnMissingVolumes(const ZRArray& children);
    // A subgroup whose own manual order equals its stable ancestor's order returns
    // to that order; answers the items to show.
    ZRArray returningToInheritedOrder(const ZRArray& items);
};
