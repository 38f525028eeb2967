/*
 * Maps string keys to values through a dense array of entries and an open-addressed slot table
 * that is probed linearly. Entering a key hashes it, looks for it among the current entries, and
 * otherwise takes the next position, which is either a leftover to overwrite or the end of the
 * array. The stored hash of an entry leads back to its slot, so a slot has to be moved or vacated
 * while the entry still holds the hash it was placed by.
 */
#include "library/items/ZRLibraryItemIndex.h"

#include <QHash>

#include <algorithm>

size_t ZRLibraryItemIndex::hashOf(QStringView key) const { return qHash(key, m_seed); }

size_t ZRLibraryItemIndex::findSlot(QStringView key, size_t hash) const
{
    if (m_slots.empty())
        return kNone;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint64 slot = m_slots[i];
        // A position is stored plus one, so position 0 reads as 1 and 0 can mean a free slot,
        // which ends the search. The table is at most half full, so the loop meets one.
        if (slot == 0)
            return kNone;
        // A leftover may hold the same key at a later position. The test against m_count passes
        // over it and goes on probing.
        if (hashAgrees(slot, hash) && positionIn(slot) < m_count && QStringView(m_entries[positionIn(slot)].key) == key)
            return i;
    }
}

size_t ZRLibraryItemIndex::slotOfPosition(size_t position) const
{
    // The position must have a slot, or the loop would not end.
    const size_t mask = m_slots.size() - 1;
    size_t i = m_entries[position].hash & mask;
    while (m_slots[i] == 0 || positionIn(m_slots[i]) != position)
        i = (i + 1) & mask;
    return i;
}

size_t ZRLibraryItemIndex::freeSlot(size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i] != 0)
        i = (i + 1) & mask;
    return i;
}

void ZRLibraryItemIndex::vacateSlot(size_t hole)
{
    const size_t mask = m_slots.size() - 1;
    m_slots[hole] = 0;
    // Walks the run after the hole, since a lookup stops at the first free slot. With 8 slots and
    // the hole at 2, an entry at 3 with home 1 moves to 2, while one with home 3 stays. Across the
    // end, with the hole at 7, an entry at 0 with home 7 moves back and one with home 0 stays.
    for (size_t i = (hole + 1) & mask; m_slots[i] != 0; i = (i + 1) & mask) {
        const size_t home = m_entries[positionIn(m_slots[i])].hash & mask;
        // The entry stays where it is unless the hole lies between its home and it.
        const bool reachableWithoutHole = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (reachableWithoutHole)
            continue;
        m_slots[hole] = m_slots[i];
        m_slots[i] = 0;
        hole = i;
    }
}

ZRValue ZRLibraryItemIndex::objectForKey(const QString& key) const
{
    const size_t slot = findSlot(key, hashOf(key));
    return slot == kNone ? ZRValue() : m_entries[positionIn(m_slots[slot])].value;
}

QStringList ZRLibraryItemIndex::allKeys() const
{
    QStringList keys;
    keys.reserve(qsizetype(m_count));
    for (size_t i = 0; i < m_count; ++i)
        keys.append(m_entries[i].key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void ZRLibraryItemIndex::setObject(const ZRValue& value, const QString& key)
{
    if (key.isNull())
        return;
    if (value.isNil()) {
        removeObjectForKey(key);
        return;
    }
    // The seed is taken only while there is no table; changing it later would make the stored
    // hashes disagree with new ones.
    if (m_slots.empty())
        m_seed = QHashSeed::globalSeed();
    const size_t hash = hashOf(key);
    const size_t slot = findSlot(key, hash);
    if (slot != kNone) {
        m_entries[positionIn(m_slots[slot])].value = value;
        return;
    }
    enterAt(m_count++, value, key, hash);
}

void ZRLibraryItemIndex::enterAt(size_t position, const ZRValue& value, const QString& key, size_t hash)
{
    if (position == m_entries.size()) {
        // Grows before the entry is appended: a rebuild gives each entry in the array a slot, and
        // the new one would then get a second on the line that places it.
        growIfFull();
        m_entries.push_back({ key, value, hash });
        m_slots[freeSlot(hash)] = slotFor(position, hash);
        return;
    }
    Entry& leftover = m_entries[position];
    if (leftover.hash == hash && isSameKey(leftover.key, key)) {
        // The slot already names this position with this hash.
        if (leftover.key.constData() != key.constData())
            leftover.key = key;
        leftover.value = value;
        return;
    }
    // Must come before the new hash is stored, because the old slot is found through the old hash.
    vacateSlot(slotOfPosition(position));
    leftover.key = key;
    leftover.value = value;
    leftover.hash = hash;
    m_slots[freeSlot(hash)] = slotFor(position, hash);
}

void ZRLibraryItemIndex::removeObjectForKey(const QString& key)
{
    const size_t hole = findSlot(key, hashOf(key));
    if (hole == kNone)
        return;
    // The last entry moves into the removed one's place, so the entries stay dense,
    // and the removed one becomes the first leftover, released of its item at once.
    const size_t position = positionIn(m_slots[hole]);
    const size_t last = m_count - 1;
    if (position != last) {
        // Looked up before the swap, while the hash at this position is still the one its slot was
        // placed by. Removing B from A B C D leaves A D C in the index and B as the leftover at
        // position 3, so entering B again next reuses its slot.
        const size_t lastSlot = slotOfPosition(last);
        std::swap(m_entries[position], m_entries[last]);
        m_slots[lastSlot] = slotFor(position, m_entries[position].hash);
        m_slots[hole] = slotFor(last, m_entries[last].hash);
    }
    m_entries[last].value = ZRValue();
    --m_count;
}

void ZRLibraryItemIndex::releaseLeftovers()
{
    const size_t leftovers = m_entries.size() - m_count;
    if (leftovers == 0)
        return;
    // Above a quarter the whole table is rebuilt: of 100 entries, 26 leftovers cause a rebuild and
    // 25 are taken out one by one.
    if (4 * leftovers > m_entries.size()) {
        m_entries.resize(m_count);
        rebuildSlots(m_slots.size());
        return;
    }
    while (m_entries.size() > m_count) {
        vacateSlot(slotOfPosition(m_entries.size() - 1));
        m_entries.pop_back();
    }
}

void ZRLibraryItemIndex::growIfFull()
{
    // The first entry makes 64 slots; the 33rd gives 66 > 64 and doubles them to 128.
    if (2 * (m_entries.size() + 1) > m_slots.size())
        rebuildSlots(std::max<size_t>(64, 2 * m_slots.size()));
}

void ZRLibraryItemIndex::rebuildSlots(size_t slotCount)
{
    m_slots.assign(slotCount, 0);
    for (size_t position = 0; position < m_entries.size(); ++position)
        m_slots[freeSlot(m_entries[position].hash)] = slotFor(position, m_entries[position].hash);
}
