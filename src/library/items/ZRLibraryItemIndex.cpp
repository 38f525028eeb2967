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
        if (slot == 0)
            return kNone;
        if (hashAgrees(slot, hash) && QStringView(m_entries[positionIn(slot)].key) == key)
            return i;
    }
}

size_t ZRLibraryItemIndex::freeSlot(size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i] != 0)
        i = (i + 1) & mask;
    return i;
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
    if (m_slots.empty())
        m_seed = QHashSeed::globalSeed();
    const size_t hash = hashOf(key);
    const size_t slot = findSlot(key, hash);
    if (slot != kNone) {
        m_entries[positionIn(m_slots[slot])].value = value;
        return;
    }
    growIfFull();
    const size_t position = m_count++;
    if (position < m_entries.size()) {
        Entry& entry = m_entries[position];
        entry.key = key;
        entry.value = value;
        entry.hash = hash;
    } else {
        m_entries.push_back({ key, value, hash });
    }
    m_slots[freeSlot(hash)] = slotFor(position, hash);
}

void ZRLibraryItemIndex::removeObjectForKey(const QString& key)
{
    size_t hole = findSlot(key, hashOf(key));
    if (hole == kNone)
        return;
    // The last entry moves into the removed one's place, so the entries stay dense.
    const size_t position = positionIn(m_slots[hole]);
    const size_t last = m_count - 1;
    if (position != last) {
        const size_t lastSlot = findSlot(m_entries[last].key, m_entries[last].hash);
        std::swap(m_entries[position], m_entries[last]);
        m_slots[lastSlot] = slotFor(position, m_entries[position].hash);
    }
    m_entries[last] = Entry();
    --m_count;
    // The slots after the hole that would no longer be found move back into it.
    const size_t mask = m_slots.size() - 1;
    m_slots[hole] = 0;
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

void ZRLibraryItemIndex::removeAllObjects()
{
    std::fill(m_slots.begin(), m_slots.end(), 0);
    m_count = 0;
}

void ZRLibraryItemIndex::growIfFull()
{
    if (2 * (m_count + 1) > m_slots.size())
        rebuildSlots(std::max<size_t>(64, 2 * m_slots.size()));
}

void ZRLibraryItemIndex::rebuildSlots(size_t slotCount)
{
    m_slots.assign(slotCount, 0);
    for (size_t position = 0; position < m_count; ++position)
        m_slots[freeSlot(m_entries[position].hash)] = slotFor(position, m_entries[position].hash);
}
