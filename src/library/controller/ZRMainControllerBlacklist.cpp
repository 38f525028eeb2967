// The blacklist and collecting movies under a selection, in the library facet.

#include "library/controller/ZRMainControllerLibrary.h"

#include "app/ZRMainController.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"

#include <QFileInfo>

#include <algorithm>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
const QString kBlacklistKey = QStringLiteral("Blacklist");
} // namespace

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
    if (!added)
        return;
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    defaults().setObject(ZRArray::fromStringList(list), kBlacklistKey);
    static_cast<ZRMainController&>(*this).updateBlacklistField();
}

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
    for (const ZRValue& item : items) {
        if (ZRLibraryContainer::isContainerValue(item)) {
            ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
            if (!includeSmartPlaylistChildren && container.isSmartGroup())
                continue;
            const ZRArray children = includeHiddenMovies ? container.rawChildren() : container.filteredChildren();
            collectMovieRepresentations(target, includeHiddenMovies, children, restrictToPaths,
                includeSmartPlaylistChildren, includeStaticProxies, resolveProxies, collectProxyOriginalsSeparately);
            continue;
        }
        const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            continue;
        if (!includeStaticProxies && movie->isStaticPlaylistProxy())
            continue;
        if (!restrictToPaths.isEmpty()) {
            const QString path = movie->path();
            const bool inside = !path.isEmpty()
                && std::any_of(restrictToPaths.begin(), restrictToPaths.end(),
                    [&](const QString& folder) { return isEqualToOrChildOfPath(path, folder); });
            if (!inside || !QFileInfo::exists(path))
                continue;
        }
        const ZRValue original = movie->proxyOriginal();
        if (!original.isNil() && collectProxyOriginalsSeparately) {
            if (collectProxyOriginalsSeparately->indexOfObjectIdenticalTo(original) < 0)
                collectProxyOriginalsSeparately->addObject(original);
            else if (!resolveProxies)
                continue;
        }
        const ZRValue collected = resolveProxies && !original.isNil() ? original : item;
        if (target.indexOfObjectIdenticalTo(collected) < 0)
            target.addObject(collected);
    }
}
