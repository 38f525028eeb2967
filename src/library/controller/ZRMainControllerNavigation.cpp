// Navigation of the library facet: items do not point to their parents, so an
// item's place is found by searching the tree from the top.

#include "library/controller/ZRMainControllerLibrary.h"

#include "foundation/ZRPathExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"

namespace {
// A null identity matches nothing, so two values that are no library items do not count as the
// same node.
bool isSameNode(const ZRValue& a, const ZRValue& b)
{
    const void* identity = ZRLibraryItemIdentity(a);
    return identity && identity == ZRLibraryItemIdentity(b);
}

// Compares by identity, so a different object standing for the same item is still found; -1 when
// the list lacks it.
qsizetype indexOfNode(const ZRArray& list, const ZRValue& item)
{
    for (qsizetype i = 0; i < list.count(); ++i)
        if (isSameNode(list.objectAtIndex(i), item))
            return i;
    return -1;
}

// Depth first through the list; the chain grows from the innermost container out.
bool findItem(const ZRValue& item, const ZRArray& list, bool lookAtSearchResults, ZRArray& chain, qsizetype* index)
{
    // Each element is compared before its children are entered, and index is written only at the
    // level that holds the item. For an item at position 3 of group P inside group F, index
    // becomes 3, then the unwinding calls append P and F: the chain is [P, F].
    for (qsizetype i = 0; i < list.count(); ++i) {
        const ZRValue element = list.objectAtIndex(i);
        if (isSameNode(element, item)) {
            *index = i;
            return true;
        }
        if (!ZRLibraryContainer::isContainerValue(element))
            continue;
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(element);
        // With the flag set, a container's cached search results are tried before its raw
        // children, so index may be a position in the results list instead of the raw one.
        if ((lookAtSearchResults
                && findItem(item, container.cachedSortedMovieChildrenForCurrentQuery(), true, chain, index))
            || findItem(item, container.rawChildren(), lookAtSearchResults, chain, index)) {
            chain.addObject(container.record());
            return true;
        }
    }
    return false;
}

// A null path says that the wanted URL is no local file. Local files are compared by path and
// everything else by the whole URL, so a local movie never matches a remote URL or the reverse.
bool movieMatchesURL(const ZRValue& node, const QUrl& url, const QString& path)
{
    const auto movie = node.objectAs<ZRMovieRepresentationPrototype>();
    if (!movie)
        return false;
    const QUrl movieURL = movie->URL();
    if (!path.isNull())
        return movieURL.isLocalFile() && isEqualToPath(movie->path(), path);
    return !movieURL.isLocalFile() && movieURL == url;
}
} // namespace

// Two results without ancestors must be kept apart: a nil array means that the item was not found,
// an empty one that it lies directly in siblings. getIndex is written only when the item was
// found.
ZRArray ZRMainControllerLibrary::ancestorsOfLibraryItem(
    const ZRValue& item, const ZRArray& siblings, qsizetype* getIndex)
{
    const auto node = ZRLibraryItemFromValue(item);
    if (!node)
        return {};
    // Only search result proxies and online items are looked up in the cached results; for other
    // items the search keeps to the raw children.
    bool lookAtSearchResults = false;
    if (const auto movie = item.objectAs<ZRMovieRepresentationPrototype>())
        lookAtSearchResults = movie->isSearchResultProxy() || movie->isOnlineItem();
    ZRArray chain = ZRArray::create();
    qsizetype index = -1;
    if (!findItem(item, siblings, lookAtSearchResults, chain, &index))
        return {};
    if (getIndex)
        *getIndex = index;
    return chain;
}

ZRArray ZRMainControllerLibrary::ancestorsOfLibraryItem(const ZRValue& item, qsizetype* getIndex)
{
    return ancestorsOfLibraryItem(item, m_library, getIndex);
}

// A container with a top-level role is its own answer, without a search. Otherwise the last entry
// of the chain is taken, which is the outermost container.
ZRDictionary ZRMainControllerLibrary::topLevelAncestorOfItem(const ZRValue& item)
{
    if (ZRLibraryContainer::isContainerValue(item) && !ZRLibraryContainer::fromValue(item).topLevelRole().isEmpty())
        return item.toDictionary();
    return ancestorsOfLibraryItem(item).lastObject().toDictionary();
}

// Walks from the innermost ancestor outwards and takes the first that qualifies; the item itself
// is not considered. Subsmart groups are always passed over, iLife items unless they have a
// top-level role or are a library storage section.
ZRDictionary ZRMainControllerLibrary::nonVolatileAncestorOfLibraryItem(const ZRValue& item)
{
    for (const ZRValue& ancestor : ancestorsOfLibraryItem(item)) {
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(ancestor);
        if (container.isSubsmartGroup())
            continue;
        if (!container.isILifeItem() || !container.topLevelRole().isEmpty() || container.isLibraryStorageSection())
            return container.record();
    }
    return {};
}

// Nil both for an item that was not found and for one at the top of the library. In either case
// getIndex is left untouched, so a caller has to preset it or test the result first.
ZRDictionary ZRMainControllerLibrary::parentOfLibraryItem(const ZRValue& item, qsizetype* getIndex)
{
    qsizetype index = -1;
    const ZRArray chain = ancestorsOfLibraryItem(item, &index);
    if (chain.isEmpty())
        return {};
    if (getIndex)
        *getIndex = index;
    return chain.firstObject().toDictionary();
}

ZRArray ZRMainControllerLibrary::siblingsOfLibraryItem(
    const ZRValue& item, const ZRArray& siblings, qsizetype* getIndex, qsizetype* getSortedIndex, ZRArray* getAncestors)
{
    qsizetype index = -1;
    const ZRArray chain = ancestorsOfLibraryItem(item, siblings, &index);
    if (chain.isNil())
        return {};
    if (getAncestors)
        *getAncestors = chain;
    if (getIndex)
        *getIndex = index;
    if (chain.isEmpty())
        return siblings;
    ZRLibraryContainer parent = ZRLibraryContainer::fromValue(chain.firstObject());
    // The sorted children come first. Only an item missing there is sought in the cached search
    // results, and then that list is returned in place of the raw children, so that the sorted
    // index fits the list handed out.
    const qsizetype sortedIndex = indexOfNode(parent.sortedChildren(), item);
    if (sortedIndex < 0) {
        const ZRArray results = parent.cachedSortedMovieChildrenForCurrentQuery();
        const qsizetype resultIndex = indexOfNode(results, item);
        if (resultIndex >= 0) {
            if (getSortedIndex)
                *getSortedIndex = resultIndex;
            return results;
        }
    }
    // The local -1 is turned into NotFound, the value callers have to test for.
    if (getSortedIndex)
        *getSortedIndex = sortedIndex < 0 ? NotFound : sortedIndex;
    return parent.rawChildren();
}

ZRArray ZRMainControllerLibrary::siblingsOfLibraryItem(
    const ZRValue& item, const ZRArray& siblings, qsizetype* getIndex)
{
    return siblingsOfLibraryItem(item, siblings, getIndex, nullptr, nullptr);
}

ZRArray ZRMainControllerLibrary::siblingsOfLibraryItem(const ZRValue& item, qsizetype* getIndex)
{
    return siblingsOfLibraryItem(item, m_library, getIndex, nullptr, nullptr);
}

ZRArray ZRMainControllerLibrary::siblingsOfLibraryItem(const ZRValue& item)
{
    return siblingsOfLibraryItem(item, m_library, nullptr, nullptr, nullptr);
}

ZRArray ZRMainControllerLibrary::sortedSiblingsOfLibraryItem(
    const ZRValue& item, qsizetype* getSortedIndex, ZRArray* getAncestors)
{
    ZRArray chain;
    const ZRArray siblings = siblingsOfLibraryItem(item, m_library, nullptr, getSortedIndex, &chain);
    if (siblings.isNil())
        return {};
    if (getAncestors)
        *getAncestors = chain;
    if (!chain.isEmpty()) {
        ZRLibraryContainer parent = ZRLibraryContainer::fromValue(chain.firstObject());
        // Identity with the raw list tells the two possible results apart: raw children are
        // exchanged for the sorted ones, while a search results list is already sorted and goes
        // out as it is. Siblings at the top of the library have no parent and also stay as they
        // are.
        if (siblings.isIdenticalTo(parent.rawChildren()))
            return parent.sortedChildren();
    }
    return siblings;
}

ZRArray ZRMainControllerLibrary::sortedSiblingsOfLibraryItem(const ZRValue& item)
{
    return sortedSiblingsOfLibraryItem(item, nullptr, nullptr);
}

// Depth first through the raw children, and the first match wins. Smart groups are skipped with
// everything below them. The out parameters are written only on a match; nil is returned when
// there is none.
ZRArray ZRMainControllerLibrary::nonSmartPlaylistSiblingsOfLibraryItemWithURL(const QUrl& url, const ZRArray& siblings,
    ZRValue* getMovieRepresentation, qsizetype* getIndex, qsizetype* getSortedIndex, ZRDictionary* getParent)
{
    if (siblings.isNil())
        return {};
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    for (qsizetype i = 0; i < siblings.count(); ++i) {
        const ZRValue element = siblings.objectAtIndex(i);
        if (ZRLibraryContainer::isContainerValue(element)) {
            ZRLibraryContainer container = ZRLibraryContainer::fromValue(element);
            if (container.isSmartGroup())
                continue;
            // Locals take the inner results, because parent and sorted index may still have to be
            // filled in here before the caller sees them.
            ZRValue movie;
            ZRDictionary parent;
            qsizetype index = -1;
            qsizetype sortedIndex = -1;
            const ZRArray list = nonSmartPlaylistSiblingsOfLibraryItemWithURL(
                url, container.rawChildren(), &movie, &index, &sortedIndex, &parent);
            if (list.isNil())
                continue;
            // A nil parent marks a match in the very list just searched; deeper matches arrive
            // with their parent set and pass through unchanged. For a movie at raw position 2 of P
            // inside F, the call on P's children reports 2 and no parent, the call on F's children
            // adds P and the position in P's sorted children, and the outermost call only hands
            // these on.
            if (parent.isNil()) {
                // Found directly among this container's children.
                parent = container.record();
                const qsizetype sorted = indexOfNode(container.sortedChildren(), movie);
                sortedIndex = sorted < 0 ? NotFound : sorted;
            }
            if (getMovieRepresentation)
                *getMovieRepresentation = movie;
            if (getIndex)
                *getIndex = index;
            if (getSortedIndex)
                *getSortedIndex = sortedIndex;
            if (getParent)
                *getParent = parent;
            return list;
        }
        if (movieMatchesURL(element, url, path)) {
            if (getMovieRepresentation)
                *getMovieRepresentation = element;
            if (getIndex)
                *getIndex = i;
            // Provisional for nested lists: the calling level replaces it with the position among
            // the sorted children. It stands only when the match lies in the list first passed in.
            if (getSortedIndex)
                *getSortedIndex = i;
            if (getParent)
                *getParent = ZRDictionary();
            return siblings;
        }
    }
    return {};
}
