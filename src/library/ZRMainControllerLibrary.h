#pragma once

#include "platform/ZRValue.h"

class ZRLibraryContainer;
class ZRParsedQuery;

#include <QString>

// The library model's part of the application controller: the library tree (the
// top-level storages in their order) and the indexes that the refresh derives from
// it. Only the refresh writes the indexes; everybody else reads them.
class ZRMainControllerLibrary {
public:
    // The tree: an array of top-level storages.
    ZRArray library() const { return m_library; }
    void setLibrary(const ZRArray& library);
    bool libraryVolumeWasInaccessible() const { return m_libraryVolumeWasInaccessible; }

    // Indexes of the last refresh: containers and movies by unique ID, movies by
    // path, the movies without proxies (all, and those the filters show), the tag
    // census by lower-case tag name.
    ZRDictionary containersByID() const { return m_containersByID; }
    ZRArray nonProxyUnfilteredMovieRepresentations() const { return m_nonProxyUnfilteredMovieRepresentations; }
    ZRArray nonProxyFilteredMovieRepresentations() const { return m_nonProxyFilteredMovieRepresentations; }
    ZRDictionary nonProxyFilteredMovieRepresentationsByID() const { return m_nonProxyFilteredMovieRepresentationsByID; }
    ZRDictionary movieRepresentationsByPath() const { return m_movieRepresentationsByPath; }
    ZRDictionary allTagTypes() const { return m_allTagTypes; }

    // The top-level storage of a role, made after the given storage (or at the
    // end) when missing and creation is allowed; nil otherwise.
    ZRDictionary topLevelStorageWithName(const QString& role, const ZRDictionary& afterStorage, bool createIfNecessary);
    // Where an item sits: the containers from its parent up to its top-level
    // storage (parent first), with the item's position among its parent's raw
    // children; empty for a top-level storage, nil when the item is not in the tree.
    //
    // Still to come with navigation: items found among a container's search results.
    ZRArray ancestorsOfLibraryItem(const ZRValue& item, qsizetype* index = nullptr) const;
    // The nearest container of the chain that keeps settings for regenerated
    // groups: neither a subsmart group nor an iLife item below a top-level storage
    // or Library section; nil when there is none.
    ZRDictionary nonVolatileAncestorOfLibraryItem(const ZRValue& item) const;

    // The Library storage, made when missing.
    //
    // Still to come with the storages: the Library sections, the other storages in
    // their order and the downloads container.
    ZRDictionary libraryStorage();

    // The one refresh after every change of the library: rebuilds the derived state
    // and then the interface.
    //
    // Still to come with the refresh: the movie index by path, missing files, the
    // derived sections, the tag census, smart groups and static playlists. For now it
    // drops every container's caches, indexes the containers by unique ID, lists the
    // original movies of the tree (every one counting as present, so the filtered
    // list is the unfiltered one) by unique ID, and updates the interface.
    void updateLibraryAndInvalidateDependencies(
        bool invalidateDependencies, bool forceUpdateFileLocations, bool saveExpansionStateFirst);
    // Asks for the debounced save of the library.
    // Still to come with saving: the library index and settings files.
    void saveLibrarySoon();

    // Searching (see docs/search.md).
    //
    // Appends the search-result proxies of the movies matching the query to the
    // array: the movies of the group (all movies below it), or of the whole library
    // when the group is nil. A query with duplicate kinds ("?=name") appends the
    // movies that pair up instead; with one kind, its sort criterion is handed over
    // when asked for, else the matches are sorted by it at once.
    void addMatchesForParsedQuery(ZRArray& matches, const ZRParsedQuery& query, const ZRLibraryContainer& group,
        bool searchName, bool searchMetadata, bool searchLocation, QString* duplicateSortCriterion);

protected:
    ZRMainControllerLibrary();
    ~ZRMainControllerLibrary();

private:
    void indexContainers(const ZRValue& node);
    void indexMovies();

    ZRArray m_library;
    bool m_libraryVolumeWasInaccessible = false;
    ZRDictionary m_containersByID;
    ZRArray m_nonProxyUnfilteredMovieRepresentations;
    ZRArray m_nonProxyFilteredMovieRepresentations;
    ZRDictionary m_nonProxyFilteredMovieRepresentationsByID;
    ZRDictionary m_movieRepresentationsByPath;
    ZRDictionary m_allTagTypes;
};
