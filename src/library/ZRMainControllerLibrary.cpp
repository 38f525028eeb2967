/*
 * Keeps the library tree as nested records, finds or creates its top-level storages, traces an
 * item up to its storage and rebuilds the container index on a refresh. Searches follow the raw
 * "Children" arrays and compare items by identity, so an equal copy of an item isn't found. The
 * refresh calls back into the application controller, of which this object is a base, and brackets
 * its work with freezing and unfreezing the selections.
 */
#include "library/ZRMainControllerLibrary.h"

#include "app/ZRMainController.h"
#include "library/ZRLibraryContainer.h"
#include "platform/ZRLocalizedString.h"

namespace {
// The unchecked cast holds only because the facet is the base of a ZRMainController; don't call it
// from this class's constructor or destructor, when the derived part doesn't exist.
ZRMainController& controllerOf(ZRMainControllerLibrary* facet) { return static_cast<ZRMainController&>(*facet); }
} // namespace

ZRMainControllerLibrary::ZRMainControllerLibrary()
    : m_library(ZRArray::create())
    , m_containersByID(ZRDictionary::create())
    , m_nonProxyUnfilteredMovieRepresentations(ZRArray::create())
    , m_nonProxyFilteredMovieRepresentations(ZRArray::create())
    , m_nonProxyFilteredMovieRepresentationsByID(ZRDictionary::create())
    , m_movieRepresentationsByPath(ZRDictionary::create())
    , m_allTagTypes(ZRDictionary::create())
{
}

ZRMainControllerLibrary::~ZRMainControllerLibrary() = default;

void ZRMainControllerLibrary::setLibrary(const ZRArray& library)
{
    // A nil array is replaced by an empty one, so the tree can always be walked and added to.
    m_library = library.isNil() ? ZRArray::create() : library;
}

ZRDictionary ZRMainControllerLibrary::topLevelStorageWithName(
    const QString& role, const ZRDictionary& afterStorage, bool createIfNecessary)
{
    for (const ZRValue& item : m_library) {
        const ZRDictionary storage = item.toDictionary();
        if (storage.stringForKey(QStringLiteral("Top Level")) == role)
            return storage;
    }
    if (!createIfNecessary)
        return {};
    // The name is localized but the role is stored as given, so the lookup above works in every
    // language.
    ZRDictionary storage = ZRLibraryContainer::create(ZRLocalizedString(role)).record();
    storage.setObject(role, QStringLiteral("Top Level"));
    // A storage found at position 1 puts the new one at 2; with a nil storage, or one not in the
    // tree, the new one goes to the end.
    const qsizetype after = afterStorage.isNil() ? -1 : m_library.indexOfObjectIdenticalTo(afterStorage);
    if (after >= 0)
        m_library.insertObject(storage, after + 1);
    else
        m_library.addObject(storage);
    return storage;
}

namespace {
// Depth first through the raw children; the chain is built nearest container first.
bool findAncestors(const ZRArray& list, const void* item, ZRArray& chain, qsizetype* index)
{
    for (qsizetype position = 0; position < list.count(); ++position) {
        const ZRValue element = list.objectAtIndex(position);
        if (ZRLibraryItemIdentity(element) == item) {
            // Set only at the level where the item itself sits, so the callers further up leave
            // the position alone.
            if (index)
                *index = position;
            return true;
        }
        if (ZRLibraryContainer::isContainerValue(element)
            && findAncestors(element.toDictionary().arrayForKey(QStringLiteral("Children")), item, chain, index)) {
            // Added while the recursion unwinds: for an item in A, which lies in the Library
            // storage, A is added first and the storage after it.
            chain.addObject(element);
            return true;
        }
    }
    return false;
}
} // namespace

ZRArray ZRMainControllerLibrary::ancestorsOfLibraryItem(const ZRValue& item, qsizetype* index) const
{
    const void* identity = ZRLibraryItemIdentity(item);
    if (!identity)
        return {};
    ZRArray chain = ZRArray::create();
    qsizetype found = 0;
    if (!findAncestors(m_library, identity, chain, &found))
        return {};
    // Written only on success; for an item outside the tree the caller's value stays as it was.
    if (index)
        *index = found;
    return chain;
}

ZRDictionary ZRMainControllerLibrary::nonVolatileAncestorOfLibraryItem(const ZRValue& item) const
{
    // The chain starts at the parent, so the first container that passes is the nearest one, and
    // the item itself isn't considered.
    for (const ZRValue& ancestor : ancestorsOfLibraryItem(item)) {
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(ancestor);
        if (container.isSubsmartGroup())
            continue;
        // An iLife container passes only if it has a top-level role or is a Library section;
        // others are skipped in favour of a container further up.
        if (!container.isILifeItem() || !container.topLevelRole().isNull() || container.isLibraryStorageSection())
            return container.record();
    }
    return {};
}

ZRDictionary ZRMainControllerLibrary::libraryStorage()
{
    return topLevelStorageWithName(QStringLiteral("Library"), ZRDictionary(), true);
}

void ZRMainControllerLibrary::indexContainers(const ZRValue& node)
{
    // Movies and other values that aren't containers end the recursion here.
    if (!ZRLibraryContainer::isContainerValue(node))
        return;
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(node);
    container.invalidateChildrenRecursively(false);
    // Containers are keyed by their unique ID, so a later one with the same ID would take the
    // place of an earlier one.
    m_containersByID.setObject(container.record(), container.uniqueLibraryID());
    for (const ZRValue& child : container.rawChildren())
        indexContainers(child);
}

void ZRMainControllerLibrary::updateLibraryAndInvalidateDependencies(
    bool invalidateDependencies, bool forceUpdateFileLocations, bool saveExpansionStateFirst)
{
    ZRMainController& controller = controllerOf(this);
    // Stored before the index and the interface are rebuilt.
    if (saveExpansionStateFirst)
        controller.storeLibraryListExpansionState();
    // Must stay paired with unfreezeSelections() at the end; an early return in between would
    // leave the selections frozen.
    controller.freezeSelections();
    if (invalidateDependencies) {
        // Starting from an empty index drops the containers that have left the tree.
        m_containersByID = ZRDictionary::create();
        for (const ZRValue& storage : m_library)
            indexContainers(storage);
        controller.invalidateAvailableMovieRepresentationsByOriginalURLString();
    }
    controller.updateUserInterface();
    controller.unfreezeSelections();
}

void ZRMainControllerLibrary::saveLibrarySoon()
{
    // Still to come with saving: the save 10 seconds after the last request.
}
