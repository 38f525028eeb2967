/*
 * Finds the other places of a movie by object identity, in two stages. Index walks both storages
 * and records which containers hold each original and which container each group lies in;
 * groupsLeadingTo follows these links upward. Search then goes down the tree through just those
 * groups, appending a heading before each branch and taking it back if nothing turns up below. The
 * index keeps raw pointers and does not own the items behind them, so it must not be used after
 * the library has changed.
 */
#include "app/menus/browsers/ZRContextBrowser.h"

#include "library/items/ZRLibraryContainer.h"

// The state of one query. The entries serve as result and as stack: a heading is pushed before it
// is known whether its branch holds a place.
struct ZRContextBrowser::Search {
    ZRValue given;
    // Identity of the original behind the given movie; children are compared by their unproxied
    // self, so a proxy matches too.
    const void* target = nullptr;
    bool showPositions = false;
    QList<Entry> entries;

    void removeTrailingSeparators()
    {
        while (!entries.isEmpty() && entries.constLast().kind == Entry::Separator)
            entries.removeLast();
    }
    void addSeparatorIfNecessary()
    {
        if (!entries.isEmpty() && entries.constLast().kind != Entry::Separator)
            entries.append(Entry { Entry::Separator });
    }

    // The groups that lead to the movie.
    QSet<const void*> leading;
    bool holdsTarget(const ZRValue& group) const { return leading.contains(ZRLibraryItemIdentity(group)); }

    // The first movie child that stands for the movie, other than the item given.
    ZRValue matchAmong(const ZRArray& children)
    {
        // Just the very item given is passed over; another proxy of the same movie in the same
        // container still counts.
        const void* givenIdentity = ZRLibraryItemIdentity(given);
        for (const ZRValue& child : children) {
            if (!ZRLibraryContainer::isMovieValue(child) || ZRLibraryItemIdentity(child) == givenIdentity)
                continue;
            auto item = ZRLibraryItemFromValue(child);
            if (item && ZRLibraryItemIdentity(item->unproxiedSelf()) == target)
                return child;
        }
        return {};
    }

    // Puts the place where the container's heading stood, so a group that holds the movie takes
    // one line. For the bloodline A, B the title is B and the indentation 1, the same as that of
    // the replaced heading.
    void addPlace(ZRLibraryContainer container, const ZRValue& match, const QStringList& bloodline)
    {
        const qsizetype countAtEntry = entries.count();
        Entry place { Entry::Place };
        place.title = bloodline.isEmpty() ? container.displayName() : bloodline.constLast();
        place.item = match;
        place.container = container.record();
        place.indentation = std::max<int>(0, int(bloodline.count()) - 1);
        if (showPositions) {
            const ZRArray movies = container.sortedMovieChildren();
            // A match missing from the sorted movies gives -1 and leaves position and count at 0;
            // index 2 of 5 becomes position 3, count 5.
            const qsizetype index = movies.indexOfObjectIdenticalTo(match);
            if (index >= 0) {
                place.position = index + 1;
                place.count = movies.count();
            }
        }
        // The caller's heading for this container gives way to the place.
        if (countAtEntry > 0)
            entries.removeLast();
        entries.append(place);
    }

    // Recursive; a nil container means the top level, which only visits the storages. The
    // bloodline holds the group names below the storage, without the storage's own, and each call
    // leaves it as it found it. If B inside A inside the Library holds the movie, the entries are
    // the headings Library and A at indentation 0 and the place B at 1. Returns whether a place
    // was added.
    bool search(const ZRValue& containerValue, QStringList& bloodline, const ZRArray& topLevel,
        const ZRValue& libraryStorage, const ZRValue& smartStorage)
    {
        const bool atTop = containerValue.isNil();
        bool found = false;
        if (!atTop) {
            ZRLibraryContainer container = ZRLibraryContainer::fromValue(containerValue);
            // The container's own movies come before its subgroups, because addPlace removes the
            // last entry, which must still be this container's heading.
            const ZRValue match = matchAmong(container.filteredChildren());
            if (!match.isNil()) {
                addPlace(container, match, bloodline);
                found = true;
            }
        }
        ZRArray groups;
        if (atTop) {
            groups = ZRArray::create();
            for (const ZRValue& storage : topLevel) {
                const void* identity = ZRLibraryItemIdentity(storage);
                // The order of the top-level array decides which storage is listed first, not the
                // order of the two arguments.
                if (identity == ZRLibraryItemIdentity(libraryStorage) || identity == ZRLibraryItemIdentity(smartStorage))
                    groups.addObject(storage);
            }
        } else {
            groups = ZRLibraryContainer::fromValue(containerValue).sortedGroupChildren();
        }
        for (const ZRValue& groupValue : groups) {
            if (!holdsTarget(groupValue))
                continue;
            ZRLibraryContainer group = ZRLibraryContainer::fromValue(groupValue);
            Entry heading { Entry::Heading };
            heading.title = group.displayName();
            heading.item = groupValue;
            if (atTop) {
                addSeparatorIfNecessary();
                entries.append(heading);
                const qsizetype countBefore = entries.count();
                const bool below = search(groupValue, bloodline, topLevel, libraryStorage, smartStorage);
                found = found || below;
                // Nothing added below: the storage heading goes again (a place
                // found directly in the storage has taken its place).
                if (entries.count() == countBefore && !below)
                    entries.removeLast();
            } else {
                heading.indentation = int(bloodline.count());
                bloodline.append(group.displayName());
                entries.append(heading);
                const bool below = search(groupValue, bloodline, topLevel, libraryStorage, smartStorage);
                bloodline.removeLast();
                // The index counts the given item as well, so a group can lead to that item alone;
                // it is entered, finds no other place and loses its heading.
                if (below)
                    found = true;
                else
                    entries.removeLast();
            }
            // When a storage yields nothing, the separator put before its heading is now the last
            // entry and has to go too.
            removeTrailingSeparators();
        }
        return found;
    }
};

ZRContextBrowser::Index::Index(const ZRArray& library, const ZRValue& libraryStorage, const ZRValue& smartGroupStorage)
    : m_library(library)
{
    for (const ZRValue& storage : { libraryStorage, smartGroupStorage }) {
        if (ZRLibraryContainer::isContainerValue(storage))
            walk(storage);
    }
}

void ZRContextBrowser::Index::walk(const ZRValue& containerValue)
{
    const void* container = ZRLibraryItemIdentity(containerValue);
    const void* lastOriginal = nullptr;
    for (const ZRValue& child : ZRLibraryContainer::fromValue(containerValue).filteredChildren()) {
        if (ZRLibraryContainer::isContainerValue(child)) {
            m_parents.insert(ZRLibraryItemIdentity(child), container);
            walk(child);
            continue;
        }
        auto item = ZRLibraryItemFromValue(child);
        if (!item || !item->isMovieRepresentation())
            continue;
        const void* original = ZRLibraryItemIdentity(item->unproxiedSelf());
        // Spares the hash lookup for a run of neighbouring items with the same original.
        if (original == lastOriginal)
            continue;
        lastOriginal = original;
        QList<const void*>& holders = m_holders[original];
        // Copies further apart are caught here, as the container is still the last holder. If a
        // subgroup walked in between has added itself, the container is listed twice, which does
        // no harm because groupsLeadingTo collects into a set.
        if (holders.isEmpty() || holders.constLast() != container)
            holders.append(container);
    }
}

QSet<const void*> ZRContextBrowser::Index::groupsLeadingTo(const void* original) const
{
    QSet<const void*> groups;
    for (const void* holder : m_holders.value(original)) {
        // The climb ends above a storage, which has no parent and so yields null, or at a group
        // already collected, whose ancestors are then in the set too. The storages themselves are
        // included, as search tests them like other groups. An unknown original gives an empty
        // set.
        for (const void* group = holder; group && !groups.contains(group); group = m_parents.value(group))
            groups.insert(group);
    }
    return groups;
}

QList<ZRContextBrowser::Entry> ZRContextBrowser::entriesForMovie(const ZRValue& movie,
    const ZRArray& topLevelStorages, const ZRValue& libraryStorage, const ZRValue& smartGroupStorage,
    bool showPositions, const Index& index)
{
    auto item = ZRLibraryItemFromValue(movie);
    if (!item)
        return {};
    Search search;
    search.given = movie;
    search.target = ZRLibraryItemIdentity(item->unproxiedSelf());
    search.showPositions = showPositions;
    // Must be filled before the search starts: with an empty set every storage is skipped and no
    // entries result.
    search.leading = index.groupsLeadingTo(search.target);
    QStringList bloodline;
    search.search(ZRValue(), bloodline, topLevelStorages, libraryStorage, smartGroupStorage);
    return search.entries;
}
