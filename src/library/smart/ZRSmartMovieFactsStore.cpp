#include "library/smart/ZRSmartMovieFactsStore.h"

#include "library/items/ZRLibraryItem.h"
#include "library/items/ZRLibraryItemCast.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"

void ZRSmartMovieFactsStore::beginRefresh(const QString& description)
{
    if (description != m_description) {
        m_entries.clear();
        m_description = description;
    }
    ++m_generation;
    m_takenCount = 0;
}

ZRSmartMovieFactsStore::Entry& ZRSmartMovieFactsStore::entryForItem(const ZRValue& item, bool* mustTake)
{
    std::shared_ptr<Entry>& slot = m_entries[ZRLibraryItemIdentity(item)];
    if (!slot) {
        slot = std::make_shared<Entry>();
        *mustTake = true;
    } else if (!slot->hasStamp) {
        *mustTake = true;
    } else {
        ZRMovieRepresentationPrototype* movie = ZRMovieRepresentationOfObject(item.toObject().get());
        *mustTake = !movie || movie->changeStamp() != slot->stamp;
    }
    if (*mustTake) {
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
    m_entries.removeIf([this](const auto& slot) { return slot.value()->generation != m_generation; });
}

const ZRSmartMovieFacts* ZRSmartMovieFactsStore::factsFor(const void* identity) const
{
    const auto found = m_entries.constFind(identity);
    if (found == m_entries.constEnd() || found.value()->generation != m_generation)
        return nullptr;
    return &found.value()->facts;
}

void ZRSmartMovieFactsStore::clear()
{
    m_entries.clear();
    m_description.clear();
    m_takenCount = 0;
}
