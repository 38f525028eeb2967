#pragma once

#include "library/items/ZRLibraryItemIndex.h"
#include "library/items/ZRRetiredChildren.h"
#include "library/smart/ZRSmartMovieFactsStore.h"
#include "library/index/ZRLibraryIndexBackup.h"
#include "library/items/ZRValueRelease.h"
#include "platform/values/ZRValue.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QMimeData;
class QObject;
class ZRFileSystemSnapshot;
class ZRLibraryContainer;
class ZRMountWatcher;
class ZRParsedQuery;
class ZRSmartGroupEvaluationContext;
class ZRSearchIndex;
class ZRTagValueIndex;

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
    const ZRLibraryItemIndex& nonProxyFilteredMovieRepresentationsByID() const
    {
        return m_nonProxyFilteredMovieRepresentationsByID;
    }
    const ZRLibraryItemIndex& movieRepresentationsByPath() const { return m_movieRepresentationsByPath; }
    ZRDictionary allTagTypes() const { return m_allTagTypes; }

    // The top-level storage of a role, made after the given storage (or at the
    // end) when missing and creation is allowed; nil otherwise.
    ZRDictionary topLevelStorageWithName(const QString& role, const ZRDictionary& afterStorage, bool createIfNecessary);
    // The top-level storage of a role when the library has one, else nil. It never
    // makes one, so drawing and other questions can ask it and leave the tree as it is.
    ZRDictionary existingTopLevelStorage(const QString& role) const;
    // The Library storage, made when missing. The other storages, the Library
    // sections and the downloads container are in the storages block below.
    ZRDictionary libraryStorage();

    // The one refresh after every change of the library (see docs/library-refresh.md
    // and the refresh block below): rebuilds the derived state and then the interface.
    void updateLibraryAndInvalidateDependencies(
        bool invalidateDependencies, bool forceUpdateFileLocations, bool saveExpansionStateFirst);
    // Asks for the debounced save of the library: one save 10 seconds after the
    // last request (ZRMainControllerLibraryChange.cpp).
    void saveLibrarySoon();

    // Library folders ---------------------------------------------------------------
    // The current library folder ("Library Path", else the default folders; see the
    // source). A folder is created only on a volume that is mounted now.
    QString libraryPath();
    // The known library folders (readable path -> "~"-abbreviated path), with the
    // current one entered; a new dictionary.
    ZRDictionary libraryFolders();
    void saveLibraryFolders(const ZRDictionary& folders); // nil removes "Libraries"
    // The supplementary folders ("Satellites"), in the same form, or nil.
    ZRDictionary supplementaryLibraryPaths();
    void saveSupplementaryLibraryPaths(const ZRDictionary& paths);
    // The current library folder first, then every supplementary folder.
    QStringList libraryPaths();
    // The first library folder that equals or contains the path; null for none.
    QString libraryFolderForPath(const QString& path);
    // For a movie, the library folder of its file; null for anything else.
    QString libraryFolderForItem(const ZRValue& item);
    // A folder chosen in an open panel, or null when the user cancels.
    QString libraryLocationFromOpenPanel();
    // Changes the library to the folder (with its index file, when given): saves
    // first when asked, loads the folder's library and settings and refreshes
    // (ZRMainControllerLibraryChange.cpp).
    void setLibraryLocation(
        const QString& folder, const QString& databasePath, bool fadeOutWhileSwitching, bool saveFirst);
    // Menu actions: change to another library folder, add or remove a satellite.
    void changeLibraryLocation(QObject* sender);
    void addSupplementaryLibraryLocation(QObject* sender);
    void deleteSupplementaryLibraryLocation(QObject* sender);
    // The library-folder and satellite sections of the library menus.
    void addLibraryLocationsToMenu(QMenu* menu, bool includeSupplementaryLocations);
    void addSupplementaryLibraryLocationsToMenu(QMenu* menu, bool includeHeader);
    // Tests and the panel-less platform choose the folder here instead of a panel;
    // an empty function restores the panel.
    using ZROpenPanelRunner = std::function<QString()>;
    void setLibraryLocationOpenPanelRunner(ZROpenPanelRunner runner) { m_openPanelRunner = std::move(runner); }

    // Navigation: where an item sits in the tree, searched from library() ---------------
    // Out arguments may be null and are written only on success.
    // The containers from the item's parent up to its top-level storage (empty for a
    // top-level storage), or nil when the item is not in the list.
    ZRArray ancestorsOfLibraryItem(const ZRValue& item, const ZRArray& siblings, qsizetype* getIndex);
    ZRArray ancestorsOfLibraryItem(const ZRValue& item, qsizetype* getIndex = nullptr);
    ZRDictionary topLevelAncestorOfItem(const ZRValue& item);
    ZRDictionary nonVolatileAncestorOfLibraryItem(const ZRValue& item);
    ZRDictionary parentOfLibraryItem(const ZRValue& item, qsizetype* getIndex = nullptr);
    // The list that holds the item: library() for a top-level storage, the parent's
    // current search results when it is shown there, else the parent's raw children.
    // The sorted index is its place in the parent's sorted children (NotFound when
    // it is not among them).
    ZRArray siblingsOfLibraryItem(const ZRValue& item, const ZRArray& siblings, qsizetype* getIndex,
        qsizetype* getSortedIndex, ZRArray* getAncestors);
    ZRArray siblingsOfLibraryItem(const ZRValue& item, const ZRArray& siblings, qsizetype* getIndex);
    ZRArray siblingsOfLibraryItem(const ZRValue& item, qsizetype* getIndex);
    ZRArray siblingsOfLibraryItem(const ZRValue& item);
    // The siblings in display order, with the item's place in them.
    ZRArray sortedSiblingsOfLibraryItem(const ZRValue& item, qsizetype* getSortedIndex, ZRArray* getAncestors);
    ZRArray sortedSiblingsOfLibraryItem(const ZRValue& item);
    // The raw list holding the first movie with the URL outside smart groups.
    ZRArray nonSmartPlaylistSiblingsOfLibraryItemWithURL(const QUrl& url, const ZRArray& siblings,
        ZRValue* getMovieRepresentation, qsizetype* getIndex, qsizetype* getSortedIndex, ZRDictionary* getParent);
    static constexpr qsizetype NotFound = -1;

    // Searching (see docs/search.md).
    //
    // Appends the search-result proxies of the movies matching the query to the
    // array: the movies of the group (all movies below it), or of the whole library
    // when the group is nil. A query with duplicate kinds ("?=name") appends the
    // movies that pair up instead; with one kind, its sort criterion is handed over
    // when asked for, else the matches are sorted by it at once. Without proxies the
    // matching movies themselves are appended, for callers that show a few of many
    // matches and make the proxies of those alone.
    void addMatchesForParsedQuery(ZRArray& matches, const ZRParsedQuery& query, const ZRLibraryContainer& group,
        bool searchName, bool searchMetadata, bool searchLocation, QString* duplicateSortCriterion,
        bool makeSearchResultProxies = true);
    // The prepared texts of the filtered movies that searches match on, made at the
    // first search after a refresh and dropped by the next refresh.
    const ZRSearchIndex& searchIndex();
    // The filtered movies by their tag values (the tag browser's look-ups), made at
    // the first look-up after a refresh and dropped by the next refresh.
    ZRTagValueIndex& tagValueIndex();

protected:
    ZRMainControllerLibrary();
    ~ZRMainControllerLibrary();

private:
    QString readableLibraryPath(const QString& path);
    void addLibraryFolderItem(
        QMenu* menu, const QString& title, const QString& path, bool isCurrent, bool includeSupplementaryLocations);

    ZROpenPanelRunner m_openPanelRunner;

    ZRArray m_library;
    bool m_libraryVolumeWasInaccessible = false;
    ZRDictionary m_containersByID;
    ZRArray m_nonProxyUnfilteredMovieRepresentations;
    ZRArray m_nonProxyFilteredMovieRepresentations;
    ZRLibraryItemIndex m_nonProxyFilteredMovieRepresentationsByID;
    ZRLibraryItemIndex m_movieRepresentationsByPath;
    ZRDictionary m_allTagTypes;
    // === Storages and sections, the library settings folder and the library index ===
    // (ZRMainControllerStorages.cpp, ZRMainControllerLibraryIndex.cpp; see
    // docs/library-index.md)
public:
    // Storages in their fixed order: each asks for its predecessor first, so asking
    // for the Smart Groups storage makes the whole chain.
    ZRDictionary temporaryStorage();
    ZRDictionary downloadStorage();
    ZRDictionary conversionStorage();
    ZRDictionary smartGroupStorage();
    // A section of the Library storage ("Movies", "iTunes", "iPhoto", "Aperture",
    // "Online"); dividing an undivided storage moves its children into "Movies".
    ZRDictionary libraryStorageSectionWithName(
        const QString& name, const ZRDictionary& afterSection, bool createIfNecessary);
    ZRDictionary libraryStorageMoviesSection();
    // The storage or Library section of a media or online role, as "Separate Media"
    // says; the content of the other form moves into it when it is empty.
    ZRDictionary topLevelStorageOrSectionWithName(
        const QString& name, const std::function<ZRDictionary()>& afterStorageOrSection);
    ZRDictionary iTunesStorageOrSection();
    ZRDictionary iPhotoStorageOrSection();
    ZRDictionary apertureStorageOrSection();
    ZRDictionary onlineStorageOrSection();
    // The container new downloads go to: "Downloads Container", else the Movies section.
    ZRDictionary downloadsContainer();
    QString temporaryStoragePathByCreatingIfNecessary(bool createIfNecessary);

    // The settings folder of the current library and its sub-folders (created on
    // every request).
    QString librarySettingsPath();
    QString vintageLibrarySettingsPath();
    QString additionalLibrarySpecificSettingsPath();
    QString posterImagesPath();
    QString coverImagesPath();
    QString movieSnippetsPath();
    // Writes a settings section; false (logged) when the file cannot be written.
    bool saveUserDefaultsForKeys(const QStringList& keys, const QString& section);
    // Copies a settings section into the user defaults: only the keys of the
    // section the file is named after, with their expected value types.
    void loadLibrarySettingsFormFile(const QString& path);

    // The candidate index files, in load order.
    QStringList libraryDatabasePaths();
    // The load writes the backup of the index it read on a thread of its own.
    void loadLibraryWithDatabase(const QString& databasePath, bool automaticallyFallBackToUserDefaults);
    // Returns once the backup the last load began is written.
    void waitForLibraryIndexBackup() { m_indexBackup.wait(); }
    void populateLibraryArray(ZRArray& target, const ZRArray& savedArray, bool convertOriginalURLsToTags,
        const ZRArray& extractSmartPlaylists);
    void populateSaveArray(ZRArray& target, const ZRArray& libraryArray, const ZRArray& collectMovieRepresentationIDs);
    // YES when the index (and every settings section) was written.
    bool saveLibraryAndCleanUpCoverAndPosterImages(bool cleanUpCoverAndPosterImages, bool cleanUpSnippetFiles);
    bool saveLibrary() { return saveLibraryAndCleanUpCoverAndPosterImages(false, false); }
    // Whether a load has put a library in place (a library never loaded is never saved).
    bool libraryWasLoaded() const { return m_libraryWasLoaded; }
    // The info editor's table of persistent tag names (lower-case name -> name),
    // made empty on first use before a library load fills it.
    ZRDictionary infoPersistentTagNames()
    {
        if (m_infoPersistentTagNames.isNil())
            m_infoPersistentTagNames = ZRDictionary::create();
        return m_infoPersistentTagNames;
    }

    // The modal alerts of loading and saving: message, informative text and button
    // titles; answers the index of the button clicked. Tests answer for the user; an
    // empty function restores the modal alert.
    using ZRLibraryAlertRunner
        = std::function<int(const QString& message, const QString& informativeText, const QStringList& buttons)>;
    void setLibraryAlertRunner(ZRLibraryAlertRunner runner) { m_libraryAlertRunner = std::move(runner); }
    bool hasLibraryAlertRunner() const { return bool(m_libraryAlertRunner); }
    // The modal alert (the application's alerts go through it too, so that tests
    // answer every alert with one runner); answers the button's index.
    int runLibraryAlert(const QString& message, const QString& informativeText, const QStringList& buttons);

private:
    void keepDamagedLibraryIndexAside(const QString& path, const QByteArray& bytes);
    ZRValue libraryItemFromSavedRecord(
        const ZRDictionary& record, bool convertOriginalURLsToTags, const ZRArray& extractSmartPlaylists);
    ZRDictionary saveRecordForContainer(const ZRDictionary& container, const ZRArray& collectMovieRepresentationIDs);

    bool m_libraryWasLoaded = false;
    // A damaged index could not be kept aside: saving would destroy it.
    QStringList m_unprotectedDamagedLibraryIndexPaths;
    ZRDictionary m_infoPersistentTagNames;
    ZRLibraryAlertRunner m_libraryAlertRunner;
    std::unique_ptr<ZRSearchIndex> m_searchIndex;
    std::unique_ptr<ZRTagValueIndex> m_tagValueIndex;
    // The records of the index last read or written, freed on a thread of their own.
    ZRValueRelease m_indexRecordsRelease;
    ZRLibraryIndexBackup m_indexBackup;
    // The file system as the tree being populated asks it (populateLibraryArray).
    ZRFileSystemSnapshot* m_loadSnapshot = nullptr;
    // While the load populates the tree from records of its own, the movies take
    // over their saved settings records (populateLibraryArray copies them otherwise).
    bool m_loadTakesOverSavedSettings = false;
    // === end of the storages, settings folder and library index block ===

    // === Changing libraries, the blacklist, collecting and file organisation ===
    // (ZRMainControllerLibraryChange.cpp, ZRMainControllerBlacklist.cpp,
    // ZRMainControllerOrganisation.cpp; see docs/file-organisation.md)
public:
    // The seconds between the last saveLibrarySoon and the save (10; tests shorten it).
    void setSaveLibrarySoonDelay(double seconds) { m_saveLibrarySoonDelay = seconds; }
    // Adds the paths (absolute) to "Blacklist" unless an entry already matches them.
    void addBlacklistPaths(const QStringList& paths);
    // Appends the movie representations under the items to the target (see the source).
    void collectMovieRepresentations(ZRArray& target, bool includeHiddenMovies, const ZRArray& items,
        const QStringList& restrictToPaths, bool includeSmartPlaylistChildren, bool includeStaticProxies,
        bool resolveProxies, ZRArray* collectProxyOriginalsSeparately);

    // The walk that moves or copies movie files to the paths mirroring their groups.
    // With a collection, the movies that would move or copy are only collected.
    void updateFileLocations(const ZRArray& items, const ZRArray& ancestors, bool organize, bool move, bool copy,
        ZRArray* preflightCollection, const QString& showProgress, const ZRDate& startDate);
    void updateLibraryFileLocations(QObject* sender);
    void moveAllToLibraryFolder(QObject* sender);
    void copyAllToLibraryFolder(QObject* sender);
    bool addMoveToLibraryFolderMenuItemsForMovieRepresentations(
        const ZRArray& movies, QMenu* menu, bool createSubmenu);
    void moveToLibraryFolder(QObject* menuItem);
    bool deleteFolderIfEmptyAndSubfolderOfFolders(const QString& folder, const QStringList& basePaths);
    bool deleteFolderIfEmptyAndSubfolderOfFolder(const QString& folder, const QString& basePath);
    void filterAliases(const QStringList& aliases, const QString& folder);
    QString frontRowMoviesPath();
    // Whether a move to a library folder runs now; the search for new files leaves
    // the library folders alone meanwhile (kept in memory, never stored).
    bool isMovingToLibraryFolder() const { return m_movingToLibraryFolder; }

    // Tests: asked between files whether the user cancelled (besides the sheet's
    // button); the copy used for copying and for moves across file systems.
    void setOrganisationCancelHook(std::function<bool()> hook) { m_organisationCancelHook = std::move(hook); }
    using ZRFileCopier = std::function<bool(const QString& source, const QString& target)>;
    void setOrganisationFileCopier(ZRFileCopier copier) { m_organisationFileCopier = std::move(copier); }
    // Moves the file, across file systems by copying and then removing the source;
    // an existing target is never replaced and a failed copy keeps the source.
    bool moveFileToPath(const QString& source, const QString& target);
    bool copyFileToPath(const QString& source, const QString& target);

private:
    bool organisationWasCancelled();
    // The walk below one list; false when the user cancelled.
    bool updateFileLocationsWithBasePaths(const ZRArray& items, const ZRArray& ancestors, bool organize, bool move,
        bool copy, ZRArray* preflightCollection, const QString& showProgress, const ZRDate& startDate,
        const QStringList& basePaths);
    void relocateMovie(const ZRValue& movie, const QString& target);

    double m_saveLibrarySoonDelay = 10.0;
    bool m_movingToLibraryFolder = false;
    std::function<bool()> m_organisationCancelHook;
    ZRFileCopier m_organisationFileCopier;
    // === end of the changing libraries, blacklist and organisation block ===

    // === The library refresh (ZRMainControllerRefresh.cpp; see docs/library-refresh.md) ===
public:
    // The model rebuild: empties and refills the indexes, the missing-file flags,
    // the Downloads and Conversions storages, the tag census and the static playlists.
    void invalidateLibraryDependencies();
    // The recursive walk of the rebuild over a list of items.
    void invalidateLibraryDependencies(const ZRArray& items, ZRArray* collectSmartGroupFolders,
        ZRArray* collectSmartGroups, bool inSmartGroupStorage, ZRFileSystemSnapshot& snapshot);
    // The refresh as a menu action, and its forms with selections kept.
    void updateLibrary(QObject* sender);
    void updateLibraryWithFrozenSelections();
    void updateLibraryWhileKeepingSelections();
    // Whether a refresh is running now (a refresh asked for meanwhile runs after it).
    bool isUpdatingLibrary() const { return m_refreshDepth > 0; }
    // Holds every refresh asked for until the matching release, as a running one
    // does: an operation that asks the user in alerts (whose event loops run timers)
    // acts on the tree it collected. The kept refresh runs once at the last release.
    void holdRefreshes() { ++m_refreshDepth; }
    void releaseHeldRefreshes();
    // Whether a refresh asked for while a menu or other popup showed waits for the
    // last one to close (it runs once, after the chosen item's action).
    bool isRefreshWaitingForPopups() const { return m_refreshWaitsForPopups; }
    // The delayed request of the refresh after a date-relative smart group's period
    // passes; logs "smart groups expired" and refreshes with kept selections.
    void expireSmartGroups(QObject* sender);
    // The delay of the pending expiry request in seconds; -1 when none is pending.
    double smartGroupExpiryInterval() const { return m_smartGroupExpiryInterval; }
    // The movie facts the smart groups were last evaluated with, kept for the next
    // refresh (docs/smart-groups.md).
    const ZRSmartMovieFactsStore& smartMovieFacts() const { return m_smartMovieFacts; }
    // Observer of mounts and unmounts: starts watching the mount table (once).
    void startWatchingVolumeMounts();
    ZRMountWatcher* mountWatcher() const { return m_mountWatcher; }
    void volumeWasMountedOrUnmounted();
    // Called in the interface update of every refresh, after the source list and
    // before the main window (tests watch the refresh there); empty: none.
    using ZRRefreshInterfaceHook = std::function<void()>;
    void setRefreshInterfaceHook(ZRRefreshInterfaceHook hook) { m_refreshInterfaceHook = std::move(hook); }

private:
    void walkMovieRepresentation(const ZRValue& node, ZRFileSystemSnapshot& snapshot);
    // Starts releasing the smart groups' previous children, which the walk
    // retired, on other threads; the evaluation waits for them.
    void startReleasingRetiredChildren();
    void rebuildStaticPlaylist(const ZRDictionary& folder);
    // Cancels the expiry request and prepares the collected smart groups: the
    // filtered movies by date, the facts, and which groups are evaluated again
    // (their previous children retired) or kept. Answers the groups.
    // The context is made here when there are groups.
    QList<ZRLibraryContainer> prepareSmartGroups(const ZRArray& smartGroups,
        std::optional<ZRSmartGroupEvaluationContext>& context, std::vector<qsizetype>& toEvaluate);
    // Evaluates the groups that must be concurrently, keeps what they left for the
    // next refresh and asks for the next expiry.
    void evaluateSmartGroups(const QList<ZRLibraryContainer>& groups, ZRSmartGroupEvaluationContext& context,
        const std::vector<qsizetype>& toEvaluate);
    // Keeps a refresh asked for now for later, its flags joined with the others kept.
    void keepRefreshForLater(bool invalidate, bool force, bool saveExpansion);
    void runRefreshKeptForPopups();
    void runKeptRefresh();

    int m_refreshDepth = 0;
    bool m_refreshWaitsForPopups = false;
    bool m_refreshPending = false;
    bool m_pendingInvalidate = false;
    bool m_pendingForce = false;
    bool m_pendingSaveExpansion = false;
    bool m_hasRefreshedSinceLaunch = false;
    ZRMountWatcher* m_mountWatcher = nullptr;
    ZRRefreshInterfaceHook m_refreshInterfaceHook;
    double m_smartGroupExpiryInterval = -1.0;
    ZRRetiredChildren m_retiredChildren;
    ZRSmartMovieFactsStore m_smartMovieFacts;
    // The user defaults the walk reads, taken at the start of each model rebuild.
    struct {
        bool blockOnCrawling = false;
        bool useSimplifiedCache = false;
        int missingMoviesMode = 0;
    } m_walkSettings;
    // === end of the library refresh block ===

    // === Manual order of smart groups and of dragged children ===
    // (ZRMainControllerManualOrder.cpp; see docs/sorting.md)
public:
    // Stores the order of the movies among the items (the group's children in their
    // new order) as the smart group's (or subgroup's) index sequence, and makes the
    // items, completed with the raw children they lack, the group's children; an
    // order of fewer than two movies clears the sequence.
    void storeSequence(ZRArray& items, const ZRDictionary& group);
    // A drop inside the shown group (groupItemsParent) left its children in this
    // order; the dragged items are those of the drag's pasteboard. Stores the new
    // order, then refreshes the library with frozen selections.
    void storeSequenceForDragOperation(ZRArray& items, const QMimeData* pasteboard);
    // Applies the stored orders to a smart group and every smart group below it
    // (subgroups first, then the movies of the sequence, then the rest in their
    // order), reading the sequences from the given stable ancestor (a nil ancestor
    // stands for the group itself). Runs on a worker of the smart-group evaluation,
    // one group per thread: it touches only the group, its subtree and the ancestor.
    static void restoreSequenceRecursivelyForSmartGroup(
        const ZRDictionary& group, const ZRDictionary& nonVolatileAncestor);
    // === end of the manual order block ===

    // === The derived sections of the refresh: external media, Online, Downloads and
    // Conversions (ZRMainControllerDerivedSections.cpp; see docs/library-refresh.md) ===
private:
    // What the rebuild keeps of the sections before emptying them: the movies below
    // each external-media section in use (nil for a source not in use, so no pool is
    // kept), and whether the Online section is in use.
    struct ZRDerivedSectionPools {
        ZRArray iTunes;
        ZRArray iPhoto;
        ZRArray aperture;
        bool online = false;
    };
    // Before the walk: takes the pools and empties the iTunes, iPhoto and Aperture
    // sections and the Downloads and Conversions storages (the Online section keeps
    // its children). A missing section or storage is not made here.
    ZRDerivedSectionPools prepareDerivedSections();
    // After the walk: Downloads and Conversions in date order, their long-term
    // counts, and the launcher badge.
    void finishDownloadsAndConversions();
    // After that: the external-media sections made again from the reader (with their
    // categories and source tags, walked with the refresh's volume cache), and the
    // Online section. A missing external-media section is made when the reader has
    // movies for it.
    void rebuildDerivedSections(const ZRDerivedSectionPools& pools, ZRFileSystemSnapshot& snapshot);
    void rebuildExternalMediaSection(const QString& name, const ZRArray& movies, const QString& categoryIDPrefix,
        const std::function<QString(const ZRValue& movie)>& categoryOfMovie, ZRFileSystemSnapshot& snapshot);
    void rebuildOnlineSection(bool inUse);
    // === end of the derived sections block ===
};
