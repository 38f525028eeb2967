/*
 * Keeps what smart group evaluation knows of each movie from one refresh to the next, and records
 * which facts changed in between. A refresh starts with beginRefresh, asks entryForItem for each
 * item's entry, fills the facts when told to and then calls markTaken, and closes with endRefresh.
 * The generation raised at the start tells entries and group results met in this refresh from
 * those left by an earlier one.
 */
#include "library/smart/ZRSmartMovieFactsStore.h"

#include "library/items/ZRLibraryItem.h"
#include "library/items/ZRLibraryItemCast.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"

void ZRSmartMovieFactsStore::beginRefresh(const QString& description)
{
    m_changes.clear();
    // This must be read before the entries are cleared. It also holds when the last refresh left
    // no entries, and then no changes are recorded.
    m_tookAllAnew = m_entries.isEmpty() || description != m_description;
    if (description != m_description) {
        m_entries.clear();
        m_groupResults.clear();
        m_description = description;
    }
    ++m_generation;
    m_takenCount = 0;
}

ZRSmartMovieFactsStore::Entry& ZRSmartMovieFactsStore::entryForItem(const ZRValue& item, bool* mustTake)
{
    // The lookup inserts a null slot for an unknown item. Entries are held by shared pointer, so
    // the facts m_changes points to stay in place when the hash grows.
    std::shared_ptr<Entry>& slot = m_entries[ZRLibraryItemIdentity(item)];
    const bool isNew = !slot;
    if (isNew) {
        slot = std::make_shared<Entry>();
        *mustTake = true;
    } else if (slot->generation == m_generation) {
        *mustTake = false; // met twice in one refresh: taken the first time
    } else if (!slot->hasStamp) {
        *mustTake = true;
    } else {
        ZRMovieRepresentationPrototype* movie = ZRMovieRepresentationOfObject(item.toObject().get());
        *mustTake = !movie || movie->changeStamp() != slot->stamp;
    }
    if (*mustTake) {
        // The facts the last evaluation read, for the groups kept from it.
        if (!m_tookAllAnew)
            m_changes.push_back({ isNew ? std::nullopt : std::optional(std::move(slot->facts)), &slot->facts });
        // The old facts may just have been moved out, so the caller fills a fresh object and no
        // earlier value shows through.
        slot->facts = ZRSmartMovieFacts();
        ++m_takenCount;
    }
    slot->generation = m_generation;
    return *slot;
}

void ZRSmartMovieFactsStore::markTaken(Entry& entry, const ZRValue& item)
{
    // After the facts are in: reading them may fill caches that raise the stamp (a
    // date added stamped now), and those values are in the facts already.
    ZRMovieRepresentationPrototype* movie = ZRMovieRepresentationOfObject(item.toObject().get());
    entry.hasStamp = movie != nullptr;
    entry.stamp = movie ? movie->changeStamp() : 0;
}

void ZRSmartMovieFactsStore::endRefresh()
{
    m_entries.removeIf([this](const auto& slot) {
        if (slot.value()->generation == m_generation)
            return false;
        // The facts are moved into the change before their entry is removed, so the change does
        // not depend on it.
        if (!m_tookAllAnew)
            m_changes.push_back({ std::move(slot.value()->facts), nullptr });
        return true;
    });
}

void ZRSmartMovieFactsStore::dropChanges() { m_changes = {}; }

const ZRSmartMovieFacts* ZRSmartMovieFactsStore::factsFor(const void* identity) const
{
    const auto found = m_entries.constFind(identity);
    // Until endRefresh, an item not met yet still has its facts of the last refresh; they must not
    // pass for current ones.
    if (found == m_entries.constEnd() || found.value()->generation != m_generation)
        return nullptr;
    return &found.value()->facts;
}

ZRSmartGroupKeptResult* ZRSmartMovieFactsStore::keptResultOfGroup(const ZRDictionary& group)
{
    const auto found = m_groupResults.find(group.identity());
    if (found == m_groupResults.end() || !found->first.isIdenticalTo(group))
        return nullptr;
    return &found->second;
}

void ZRSmartMovieFactsStore::keepResultOfGroup(const ZRDictionary& group, ZRSmartGroupKeptResult result)
{
    m_groupResults.insert(group.identity(), { group, std::move(result) });
}

void ZRSmartMovieFactsStore::dropResultsOfGroupsNotMet(qsizetype evaluatedGroups)
{
    m_evaluatedGroupCount = evaluatedGroups;
    // The generation is the one the caller stored in the result; keepResultOfGroup does not set
    // it.
    m_groupResults.removeIf([this](const auto& slot) { return slot.value().second.generation != m_generation; });
}

void ZRSmartMovieFactsStore::clear()
{
    // The generation keeps counting, and the empty entries make the next beginRefresh take all
    // facts anew.
    m_entries.clear();
    m_changes = {};
    m_groupResults.clear();
    m_description.clear();
    m_takenCount = 0;
    m_evaluatedGroupCount = 0;
}
