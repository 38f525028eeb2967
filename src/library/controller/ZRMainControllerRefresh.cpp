// The library refresh: the model rebuild (indexes, missing files, Downloads and
// Conversions, tag census, smart groups, static playlists) and the interface update
// after it, and the refresh on mounts and unmounts. See docs/library-refresh.md.

#include "app/ZRMainController.h"
#include "app/outline/ZRLibraryOutlineModel.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/ZRFileManagerExtensions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/gui/ZRMenuTracking.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItemCast.h"
#include "library/movies/ZRFileSystemSnapshot.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieRepresentationProxy.h"
#include "library/search/ZRSearchIndex.h"
#include "library/search/ZRSortContext.h"
#include "library/search/ZRSortFunctions.h"
#include "library/smart/ZRSmartGroupEvaluationContext.h"
#include "library/smart/ZRSmartGroupEvaluator.h"
#include "library/tags/ZRTagTypeCensus.h"
#include "library/tags/ZRTagValueIndex.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRMountTable.h"
#include "platform/ZRMountWatcher.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"

#include <QFileInfo>
#include <QTreeView>

namespace {
ZRMainController& controllerOf(ZRMainControllerLibrary* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

const QString kChildren = QStringLiteral("Children");
const QString kSmartPlaylistsFolder = QStringLiteral("Smart Playlists Folder");
const QString kStaticProxies = QStringLiteral("Static Proxies");
const QString kExpireSmartGroups = QStringLiteral("expireSmartGroups");

// Storages and sections whose content is made by their own rebuild, not walked.
bool isRebuiltSeparately(ZRLibraryContainer& container)
{
    static const QStringList roles { QStringLiteral("Downloads"), QStringLiteral("Conversions"),
        QStringLiteral("iTunes"), QStringLiteral("iPhoto"), QStringLiteral("Aperture"), QStringLiteral("Online") };
    return roles.contains(container.topLevelRole())
        || roles.contains(container.record().stringForKey(QStringLiteral("Library Section")));
}

// The storages whose first entries open them in the source list, as they were
// before a rebuild.
struct StoragesBeforeRefresh {
    qsizetype downloads = 0;
    qsizetype conversions = 0;
    bool temporaryShown = false;
};

// A storage, or (for the media and online roles) a section of the Library storage,
// that exists; nothing is made or divided.
ZRDictionary existingStorageOrSection(ZRMainController& controller, const QString& role, bool mayBeSection)
{
    const ZRDictionary storage = controller.existingTopLevelStorage(role);
    if (!storage.isNil() || !mayBeSection)
        return storage;
    const ZRDictionary library = controller.existingTopLevelStorage(QStringLiteral("Library"));
    for (const ZRValue& child : ZRLibraryContainer::childrenOfRecord(library)) {
        if (ZRLibraryContainer::isContainerValue(child)
            && child.toDictionary().stringForKey(QStringLiteral("Library Section")) == role)
            return child.toDictionary();
    }
    return {};
}

qsizetype filteredChildCount(const ZRDictionary& storage)
{
    return storage.isNil() ? 0 : ZRLibraryContainer(storage).filteredChildren().count();
}

bool isShownInSourceList(ZRMainController& controller, const ZRDictionary& item)
{
    ZRLibraryOutlineModel* model = controller.libraryListModel();
    return !item.isNil() && model && model->indexForItem(item).isValid();
}

StoragesBeforeRefresh noteStoragesBeforeRefresh(ZRMainController& controller)
{
    StoragesBeforeRefresh before;
    before.downloads = filteredChildCount(existingStorageOrSection(controller, QStringLiteral("Downloads"), false));
    before.conversions = filteredChildCount(existingStorageOrSection(controller, QStringLiteral("Conversions"), false));
    before.temporaryShown = isShownInSourceList(
        controller, existingStorageOrSection(controller, QStringLiteral("Temporary"), false));
    return before;
}

// Expands the item when it is shown and can open; answers whether it did.
bool expandInSourceList(ZRMainController& controller, const ZRDictionary& item)
{
    ZRLibraryOutlineModel* model = controller.libraryListModel();
    QTreeView* list = controller.libraryList();
    if (item.isNil() || !model || !list || !controller.outlineViewIsItemExpandable(list, item))
        return false;
    const QModelIndex row = model->indexForItem(item);
    if (!row.isValid())
        return false;
    list->expand(row);
    return true;
}

// After the source list is reloaded: the Temporary storage that appeared, the
// Downloads and Conversions storages that got their first entries, and each media
// and online storage once in the life of the settings open.
void expandStoragesAfterRefresh(ZRMainController& controller, const StoragesBeforeRefresh& before)
{
    const ZRDictionary temporary = existingStorageOrSection(controller, QStringLiteral("Temporary"), false);
    if (!defaults().boolForKey(QStringLiteral("Do Not Expand Temporary Section On Startup")) && !before.temporaryShown)
        expandInSourceList(controller, temporary);
    if (before.downloads == 0)
        expandInSourceList(controller, existingStorageOrSection(controller, QStringLiteral("Downloads"), false));
    if (before.conversions == 0)
        expandInSourceList(controller, existingStorageOrSection(controller, QStringLiteral("Conversions"), false));
    for (const QString role : { QStringLiteral("iTunes"), QStringLiteral("iPhoto"), QStringLiteral("Aperture"),
             QStringLiteral("Online") }) {
        const QString onceKey = QStringLiteral("Has Expanded %1 Storage").arg(role);
        if (defaults().boolForKey(onceKey))
            continue;
        if (expandInSourceList(controller, existingStorageOrSection(controller, role, true)))
            defaults().setBool(true, onceKey);
    }
}

} // namespace

// --- The model rebuild ---

void ZRMainControllerLibrary::invalidateLibraryDependencies()
{
    ZRMainController& controller = controllerOf(this);
    // The collections are emptied, not replaced: others may hold them.
    m_containersByID.removeAllObjects();
    m_allTagTypes.removeAllObjects();
    m_nonProxyUnfilteredMovieRepresentations.removeAllObjects();
    m_nonProxyFilteredMovieRepresentations.removeAllObjects();
    m_nonProxyFilteredMovieRepresentationsByID.removeAllObjects();
    m_movieRepresentationsByPath.removeAllObjects();
    m_searchIndex.reset();
    m_tagValueIndex.reset();
    controller.invalidateAvailableMovieRepresentationsByOriginalURLString();

    // Read once per refresh rather than once per movie.
    m_walkSettings.blockOnCrawling = defaults().boolForKey(QStringLiteral("Block On Crawling"));
    m_walkSettings.useSimplifiedCache
        = defaults().boolForKey(QStringLiteral("Use Simplified Cache For External Volume File Checks"));
    m_walkSettings.missingMoviesMode = defaults().integerForKey(QStringLiteral("Missing Movies Mode"));

    // The derived sections are emptied (the Downloads and Conversions storages are
    // refilled by the walk); the external media sections keep their movies as pools.
    const ZRDerivedSectionPools pools = prepareDerivedSections();

    ZRArray folders = ZRArray::create();
    ZRArray smartGroups = ZRArray::create();
    ZRFileSystemSnapshot snapshot;
    // Over a copy of the top-level list: the walk makes the Downloads or Conversions
    // storage for the first movie that needs one, which enters the list.
    invalidateLibraryDependencies(m_library.copy(), &folders, &smartGroups, false, snapshot);
    // The movies the walk did not enter again (removed from the library) go now.
    m_nonProxyFilteredMovieRepresentationsByID.releaseLeftovers();
    m_movieRepresentationsByPath.releaseLeftovers();

    finishDownloadsAndConversions();
    rebuildDerivedSections(pools, snapshot);

    // The smart groups kept from the last refresh keep their children; the others'
    // previous children are released on other threads while the main thread takes
    // the tag census.
    std::optional<ZRSmartGroupEvaluationContext> context;
    std::vector<qsizetype> toEvaluate;
    const QList<ZRLibraryContainer> groups = prepareSmartGroups(smartGroups, context, toEvaluate);
    // Only the groups evaluated again retire children: with none, there is no set
    // of held movies to make.
    if (!toEvaluate.empty())
        startReleasingRetiredChildren();

    // The tag census: the tags are read here (a movie fills its tag caches on the
    // main thread only) and counted on several threads.
    std::vector<ZRDictionary> tagsOfMovies;
    tagsOfMovies.reserve(size_t(m_nonProxyUnfilteredMovieRepresentations.count()));
    for (const ZRValue& value : m_nonProxyUnfilteredMovieRepresentations) {
        if (ZRMovieRepresentationPrototype* movie = ZRMovieRepresentationOfObject(value.toObject().get()))
            tagsOfMovies.push_back(movie->tags());
    }
    ZRTagTypeCensus census;
    census.addTagsOfMovies(tagsOfMovies, ZRSmartGroupEvaluator::maximumConcurrency());
    census.enterInto(m_allTagTypes);

    if (context)
        evaluateSmartGroups(groups, *context, toEvaluate);
    m_retiredChildren.finishRelease();

    for (const ZRValue& folder : folders)
        rebuildStaticPlaylist(folder.toDictionary());
}

void ZRMainControllerLibrary::invalidateLibraryDependencies(const ZRArray& items, ZRArray* collectSmartGroupFolders,
    ZRArray* collectSmartGroups, bool inSmartGroupStorage, ZRFileSystemSnapshot& snapshot)
{
    for (const ZRValue& node : items) {
        if (ZRLibraryContainer::isContainerValue(node)) {
            ZRLibraryContainer container = ZRLibraryContainer::fromValue(node);
            ZRDictionary record = container.record();
            m_containersByID.setObject(record, container.uniqueLibraryID());
            container.invalidateChildren();
            if (isRebuiltSeparately(container))
                continue;
            if (container.isSmartGroup()) {
                // Its children and subgroups are kept or made again by the
                // evaluation, which decides once the movies' facts are in.
                if (collectSmartGroups)
                    collectSmartGroups->addObject(record);
                continue;
            }
            if (inSmartGroupStorage) {
                if (collectSmartGroupFolders)
                    collectSmartGroupFolders->addObject(record);
                record.setBool(true, kSmartPlaylistsFolder);
            } else {
                record.removeObjectForKey(kSmartPlaylistsFolder);
                record.removeObjectForKey(kStaticProxies);
            }
            invalidateLibraryDependencies(container.rawChildren(), collectSmartGroupFolders, collectSmartGroups,
                inSmartGroupStorage || container.topLevelRole() == QLatin1String("Smart Groups"), snapshot);
            continue;
        }
        if (node.isObject())
            walkMovieRepresentation(node, snapshot);
    }
}

void ZRMainControllerLibrary::walkMovieRepresentation(const ZRValue& node, ZRFileSystemSnapshot& snapshot)
{
    // One cast for our movies, which are nearly all the items walked; movies of
    // other kinds (none in the application) have no file state and count as present.
    const std::shared_ptr<ZRObject> object = node.toObject();
    ZRMovieRepresentationPrototype* const movie = ZRMovieRepresentationOfObject(object.get());
    ZRLibraryItem* const item = movie ? movie : ZRLibraryItemOfObject(object.get());
    if (!item || !item->isMovieRepresentation() || item->isProxy())
        return;
    m_nonProxyUnfilteredMovieRepresentations.addObject(node);
    const QString path = item->path().normalized(QString::NormalizationForm_C);
    if (!path.isEmpty())
        m_movieRepresentationsByPath.setObject(node, path);
    if (movie && !path.isEmpty()) {
        if (m_walkSettings.blockOnCrawling && movie->isBeingCrawled())
            return;
        if (movie->isDownloading()) {
            movie->setMissing(false, false);
        } else if (snapshot.fileExists(path, m_walkSettings.useSimplifiedCache)) {
            movie->setMissing(false, false);
        } else if (!snapshot.isVolumeOfPathMounted(path)) {
            movie->setMissing(true, true);
            if (m_walkSettings.missingMoviesMode == 0)
                return;
        } else {
            // Missing unless the repair finds it: there is no file to make a
            // bookmark of, so the movie offers only the one it keeps.
            movie->setMissing(true, false);
            const QString fixed
                = ZRMovieRepresentationPrototype::fixedPath(path, QString(), movie->bookmark(), movie, snapshot);
            if (!fixed.isEmpty()) {
                m_movieRepresentationsByPath.removeObjectForKey(path);
                m_movieRepresentationsByPath.setObject(node, fixed.normalized(QString::NormalizationForm_C));
                movie->setMissing(false, false);
            }
        }
    }
    m_nonProxyFilteredMovieRepresentations.addObject(node);
    m_nonProxyFilteredMovieRepresentationsByID.setObject(node, item->uniqueLibraryID());
    if (!movie)
        return;
    if (movie->isDownloading()) {
        if (const auto proxy = movie->proxy())
            downloadStorage().addObject(ZRValue(proxy), kChildren);
    }
    if (movie->isConverting()) {
        if (const auto proxy = movie->proxy())
            conversionStorage().addObject(ZRValue(proxy), kChildren);
    }
}

void ZRMainControllerLibrary::startReleasingRetiredChildren()
{
    QSet<const void*> held;
    held.reserve(m_nonProxyUnfilteredMovieRepresentations.count());
    for (const ZRValue& movie : m_nonProxyUnfilteredMovieRepresentations)
        held.insert(ZRLibraryItemIdentity(movie));
    // The main thread goes on with the tag census and the movie facts meanwhile.
    m_retiredChildren.startRelease(ZRSmartGroupEvaluator::maximumConcurrency() - 1, std::move(held));
}

QList<ZRLibraryContainer> ZRMainControllerLibrary::prepareSmartGroups(const ZRArray& smartGroups,
    std::optional<ZRSmartGroupEvaluationContext>& context, std::vector<qsizetype>& toEvaluate)
{
    ZRMainController& controller = controllerOf(this);
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&controller, kExpireSmartGroups);
    m_smartGroupExpiryInterval = -1.0;
    QList<ZRLibraryContainer> groups;
    if (smartGroups.isEmpty()) {
        m_smartMovieFacts.clear();
        return groups;
    }
    // The groups read the filtered movies by date.
    const ZRSortContext sortContext(ZRListID(ZRGroupListDate), false);
    ZRSortLibraryItemArrayByDateOnThreads(
        m_nonProxyFilteredMovieRepresentations, sortContext.pointer(), ZRSmartGroupEvaluator::maximumConcurrency());

    groups.reserve(smartGroups.count());
    for (const ZRValue& group : smartGroups)
        groups.append(ZRLibraryContainer::fromValue(group));
    context.emplace(m_containersByID, libraryPaths(), m_smartMovieFacts);
    context->prepare(groups, m_nonProxyFilteredMovieRepresentations);
    toEvaluate = context->groupsToEvaluate(groups);
    // The groups evaluated again are emptied; their previous children and
    // subgroups are released together.
    for (const qsizetype index : toEvaluate) {
        ZRDictionary record = groups[index].record();
        m_retiredChildren.retire(record.objectForKey(kChildren));
        record.setObject(ZRArray::create(), kChildren);
    }
    return groups;
}

void ZRMainControllerLibrary::evaluateSmartGroups(const QList<ZRLibraryContainer>& groups,
    ZRSmartGroupEvaluationContext& context, const std::vector<qsizetype>& toEvaluate)
{
    // The evaluation has all threads.
    m_retiredChildren.finishRelease();
    ZRSmartGroupEvaluator(context).evaluateSmartGroups(groups, toEvaluate, m_nonProxyFilteredMovieRepresentations);
    context.flushMessages();
    context.keepResults(groups, toEvaluate);

    // A date-relative group changes with the passing of time: the refresh runs
    // again a second after its first movie leaves its period.
    ZRMainController& controller = controllerOf(this);
    const double expiry = context.earliestExpiry();
    if (expiry > 0) {
        m_smartGroupExpiryInterval = expiry + 1.0;
        ZRDelayedPerformer::performSelector(
            &controller, kExpireSmartGroups, [this] { expireSmartGroups(nullptr); }, m_smartGroupExpiryInterval);
    }
}

void ZRMainControllerLibrary::expireSmartGroups(QObject*)
{
    m_smartGroupExpiryInterval = -1.0;
    ZRDebugLog(QStringLiteral("smart groups expired"));
    updateLibraryWhileKeepingSelections();
}

void ZRMainControllerLibrary::rebuildStaticPlaylist(const ZRDictionary& folder)
{
    ZRDictionary record = folder;
    ZRArray children = ZRArray::create();
    for (const ZRValue& child : record.arrayForKey(kChildren)) {
        if (!ZRLibraryContainer::isMovieValue(child))
            children.addObject(child);
    }
    for (const ZRValue& uniqueID : record.arrayForKey(kStaticProxies)) {
        const ZRValue value = m_nonProxyFilteredMovieRepresentationsByID.objectForKey(uniqueID.toString());
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            continue; // a deleted movie: skipped, its ID kept
        if (const auto proxy = movie->staticPlaylistProxy())
            children.addObject(ZRValue(proxy));
    }
    record.setObject(children, kChildren);
    ZRLibraryContainer(record).invalidateChildren();
}

// --- The refresh cycle ---

void ZRMainControllerLibrary::updateLibraryAndInvalidateDependencies(
    bool invalidateDependencies, bool forceUpdateFileLocations, bool saveExpansionStateFirst)
{
    // Timers and other events run inside the nested event loops of alerts and menus
    // the interface update may open; a refresh asked for meanwhile must not rebuild
    // the model under the running one. It is kept (its flags joined) and run once
    // the running refresh is done.
    if (m_refreshDepth > 0) {
        keepRefreshForLater(invalidateDependencies, forceUpdateFileLocations, saveExpansionStateFirst);
        return;
    }
    // The same events run while a menu shows: its items carry what the tree held
    // when it was built, and the refresh would empty the library menu under the
    // pointer. The refresh waits for the last popup to close and the chosen item's
    // action to run on that tree.
    ZRMenuTracking& popups = ZRMenuTracking::shared();
    if (popups.isPopupOpen()) {
        keepRefreshForLater(invalidateDependencies, forceUpdateFileLocations, saveExpansionStateFirst);
        if (!m_refreshWaitsForPopups) {
            m_refreshWaitsForPopups = true;
            popups.runWhenPopupsClose(&controllerOf(this), [this] { runRefreshKeptForPopups(); });
        }
        return;
    }
    // A refresh that runs now does the kept one's work too.
    if (m_refreshPending) {
        m_refreshPending = false;
        invalidateDependencies = std::exchange(m_pendingInvalidate, false) || invalidateDependencies;
        forceUpdateFileLocations = std::exchange(m_pendingForce, false) || forceUpdateFileLocations;
        saveExpansionStateFirst = std::exchange(m_pendingSaveExpansion, false) || saveExpansionStateFirst;
    }
    ZRMainController& controller = controllerOf(this);
    ++m_refreshDepth;

    // The media keys wait while the library changes under them; the remote
    // interface, which shows its items, closes.
    controller.setSystemEventTapEnabled(false);
    ZRRemoteInterfaceWindow::vanishAndClose();
    controller.clearLibraryMenuForUpdate(false);
    if (saveExpansionStateFirst && m_hasRefreshedSinceLaunch)
        controller.storeLibraryListExpansionState();
    const StoragesBeforeRefresh before = noteStoragesBeforeRefresh(controller);

    if (invalidateDependencies) {
        invalidateLibraryDependencies();
        if (forceUpdateFileLocations && !defaults().boolForKey(QStringLiteral("Do Not Organize Library Folder"))) {
            updateFileLocations(m_library, ZRArray(), true, false, false, nullptr, QString(), ZRDate());
            invalidateLibraryDependencies();
        }
        controller.invalidateCurrentMovieRepresentationAncestors();
    }

    // The main window is not frozen here: it draws only from the event loop, after
    // this update, and a snapshot would draw the source list in the middle of it.
    controller.reloadLibraryList();
    if (!m_hasRefreshedSinceLaunch && defaults().boolForKey(QStringLiteral("Do Not Remember Expansion"))) {
        expandInSourceList(controller, existingStorageOrSection(controller, QStringLiteral("Library"), false));
        const ZRDictionary smartGroups = existingStorageOrSection(controller, QStringLiteral("Smart Groups"), false);
        if (filteredChildCount(smartGroups) > 0)
            expandInSourceList(controller, smartGroups);
    } else {
        controller.restoreLibraryListExpansionState();
    }
    expandStoragesAfterRefresh(controller, before);
    if (m_refreshInterfaceHook)
        m_refreshInterfaceHook();
    controller.updateUserInterface();
    controller.updateDownloadsContainerSelector();
    m_hasRefreshedSinceLaunch = true;
    controller.setSystemEventTapEnabled(true);
    --m_refreshDepth;

    if (m_refreshPending)
        runKeptRefresh();
}

void ZRMainControllerLibrary::keepRefreshForLater(bool invalidate, bool force, bool saveExpansion)
{
    m_refreshPending = true;
    m_pendingInvalidate = m_pendingInvalidate || invalidate;
    m_pendingForce = m_pendingForce || force;
    m_pendingSaveExpansion = m_pendingSaveExpansion || saveExpansion;
}

void ZRMainControllerLibrary::releaseHeldRefreshes()
{
    if (m_refreshDepth == 0 || --m_refreshDepth > 0 || !m_refreshPending)
        return;
    runKeptRefresh();
}

void ZRMainControllerLibrary::runRefreshKeptForPopups()
{
    m_refreshWaitsForPopups = false;
    // Nothing left when a refresh ran meanwhile (the chosen action's own).
    if (!m_refreshPending || m_refreshDepth > 0)
        return;
    runKeptRefresh();
}

void ZRMainControllerLibrary::runKeptRefresh()
{
    m_refreshPending = false;
    const bool invalidate = std::exchange(m_pendingInvalidate, false);
    const bool force = std::exchange(m_pendingForce, false);
    const bool saveExpansion = std::exchange(m_pendingSaveExpansion, false);
    updateLibraryAndInvalidateDependencies(invalidate, force, saveExpansion);
}

void ZRMainControllerLibrary::updateLibrary(QObject*) { updateLibraryAndInvalidateDependencies(true, false, true); }

void ZRMainControllerLibrary::updateLibraryWithFrozenSelections()
{
    updateLibraryAndInvalidateDependencies(true, false, true);
    controllerOf(this).unfreezeSelections();
}

void ZRMainControllerLibrary::updateLibraryWhileKeepingSelections()
{
    controllerOf(this).freezeSelections();
    updateLibraryWithFrozenSelections();
}

// --- Mounts and unmounts ---

void ZRMainControllerLibrary::startWatchingVolumeMounts()
{
    if (m_mountWatcher)
        return;
    ZRMainController& controller = controllerOf(this);
    auto* watcher = new ZRMountWatcher(&controller);
    QObject::connect(watcher, &ZRMountWatcher::mountTableChanged, &controller,
        [&controller] { controller.volumeWasMountedOrUnmounted(); });
    m_mountWatcher = watcher;
}

void ZRMainControllerLibrary::volumeWasMountedOrUnmounted()
{
    clearSimplifiedExternalVolumesCache();
    if (m_libraryVolumeWasInaccessible) {
        const QString folder = libraryPath();
        if (QFileInfo(folder).isDir()) {
            const QString volume = volumePath(folder);
            const QString text = ZRLocalizedString("You launched Movra while your library folder was not available, "
                                                   "causing Movra to start over with a fresh substitute library.")
                + QStringLiteral("\n\n")
                + ZRLocalizedString("Now that you've mounted \"%1\", your library folder is available again, so "
                                    "you probably want to revert your library to the version that was last saved "
                                    "there.")
                      .arg(QFileInfo(volume).fileName().isEmpty() ? volume : QFileInfo(volume).fileName());
            const int answer = runLibraryAlert(ZRLocalizedString("Revert library?"), text,
                { ZRLocalizedString("Revert Library"), ZRLocalizedString("Keep Substitute Library") });
            if (answer == 0) {
                setLibraryLocation(folder, QString(), true, false);
                return;
            }
        }
    }
    updateLibraryWhileKeepingSelections();
    controllerOf(this).autoDetectAndIncludeNonLibraryFiles();
}
