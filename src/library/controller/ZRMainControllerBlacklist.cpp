// The blacklist and collecting movies under a selection, in the library facet.

#include "library/controller/ZRMainControllerLibrary.h"

#include "app/ZRMainController.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItem.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
const QString kBlacklistKey = QStringLiteral("Blacklist");
} // namespace

// Adds the paths that no stored entry covers yet, then sorts and saves the whole list. Saved
// entries are abbreviated with "~", which is why each one is expanded before it is matched against
// a full path.
void ZRMainControllerLibrary::addBlacklistPaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QStringList entries = defaults().stringArrayForKey(kBlacklistKey);
    QStringList list = entries;
    bool added = false;
    for (const QString& path : paths) {
        // Entries are paths with "~" or wildcard patterns; paths compare with case.
        const bool known = std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
            return matchesQuery(path, stringByExpandingTildeInPath(entry), Qt::CaseSensitive);
        });
        if (known)
            continue;
        list.append(stringByAbbreviatingWithTildeInPath(path));
        added = true;
    }
    // When every path was known, neither the defaults nor the blacklist field are touched.
    if (!added)
        return;
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    defaults().setObject(ZRArray::fromStringList(list), kBlacklistKey);
    // The cast is valid only while this object is the facet part of a ZRMainController.
    static_cast<ZRMainController&>(*this).updateBlacklistField();
}

namespace {
// One collection: the lists it fills and the identities already in them, so that
// each item is looked up once rather than searched for in the growing lists (a
// selection of 10,000 movies made this quadratic).
struct ZRMovieCollection {
    // Filled in place: what the caller already put there stays and counts as collected.
    ZRArray& target;
    // May be null, and then no originals are recorded.
    ZRArray* originals;
    // Both sets must change together with their lists, since duplicates are looked up here and not
    // in the lists.
    QSet<const void*> inTarget;
    QSet<const void*> inOriginals;
    bool includeHiddenMovies;
    // Held by reference, so the caller's list has to outlive the collection.
    const QStringList& restrictToPaths;
    bool includeSmartPlaylistChildren;
    bool includeStaticProxies;
    bool resolveProxies;

    // Walks the items depth first and calls itself for containers, so movies are added in tree
    // order and the sets hold across all levels.
    void collect(const ZRArray& items)
    {
        for (const ZRValue& item : items) {
            if (ZRLibraryContainer::isContainerValue(item)) {
                ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
                // Skips the smart group with everything below it, also when it was passed in
                // directly and not found inside a folder.
                if (!includeSmartPlaylistChildren && container.isSmartGroup())
                    continue;
                collect(includeHiddenMovies ? container.rawChildren() : container.filteredChildren());
                continue;
            }
            const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
            if (!movie)
                continue;
            if (!includeStaticProxies && movie->isStaticPlaylistProxy())
                continue;
            // An empty list means no restriction. Otherwise the movie needs a path equal to or
            // below one of the folders, and its file must exist; the disk is asked last, only for
            // paths that passed.
            if (!restrictToPaths.isEmpty()) {
                const QString path = movie->path();
                const bool inside = !path.isEmpty()
                    && std::any_of(restrictToPaths.begin(), restrictToPaths.end(),
                        [&](const QString& folder) { return isEqualToOrChildOfPath(path, folder); });
                if (!inside || !QFileInfo::exists(path))
                    continue;
            }
            // Take two proxies P1 and P2 of movie M. Without resolving, P1 enters the target and M
            // the originals, then P2 finds M recorded and is dropped. With resolving, both lead to
            // M, which the target check below lets in once.
            const ZRValue original = movie->proxyOriginal();
            if (!original.isNil() && originals) {
                if (!inOriginals.contains(ZRLibraryItemIdentity(original))) {
                    inOriginals.insert(ZRLibraryItemIdentity(original));
                    originals->addObject(original);
                } else if (!resolveProxies) {
                    continue;
                }
            }
            const ZRValue collected = resolveProxies && !original.isNil() ? original : item;
            if (!inTarget.contains(ZRLibraryItemIdentity(collected))) {
                inTarget.insert(ZRLibraryItemIdentity(collected));
                target.addObject(collected);
            }
        }
    }
};

// A null list gives an empty set, so the optional originals list can be passed on without a test.
QSet<const void*> identitiesOf(const ZRArray* items)
{
    QSet<const void*> identities;
    if (items) {
        for (const ZRValue& item : *items)
            identities.insert(ZRLibraryItemIdentity(item));
    }
    return identities;
}
} // namespace

void ZRMainControllerLibrary::collectMovieRepresentations(ZRArray& target, bool includeHiddenMovies,
    const ZRArray& items, const QStringList& restrictToPaths, bool includeSmartPlaylistChildren,
    bool includeStaticProxies, bool resolveProxies, ZRArray* collectProxyOriginalsSeparately)
{
    // Without a list of its own and without resolving, one list for the whole call
    // lets only the first proxy of each movie through.
    ZRArray privateOriginals;
    if (!collectProxyOriginalsSeparately && !resolveProxies) {
        privateOriginals = ZRArray::create();
        collectProxyOriginalsSeparately = &privateOriginals;
    }
    // The values are matched to the members by position, and several neighbours are of type bool,
    // so a changed member order would swap flags without a compile error. The private list is
    // declared earlier because the collection keeps a pointer to it.
    ZRMovieCollection collection { target, collectProxyOriginalsSeparately, identitiesOf(&target),
        identitiesOf(collectProxyOriginalsSeparately), includeHiddenMovies, restrictToPaths,
        includeSmartPlaylistChildren, includeStaticProxies, resolveProxies };
    collection.collect(items);
}
