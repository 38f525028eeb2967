#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringList>

#include <vector>

// An index of library items by a string key (the movies by unique ID and by path)
// that the refresh empties and fills again in place, and that everybody else reads
// by key. Its operations are the record operations its readers use; allKeys answers
// the keys in the order a record gives them, so that two indexes compare as records
// do. Main thread.
//
// It is made for the refresh, which enters every movie of the library each time:
// the entries lie in one array in the order they were entered, and a table of slots
// holds each entry's position with its key's hash, so that entering a new key reads
// no other key's text (a lookup compares texts only where the hashes agree). An
// emptied index keeps its entries as leftovers that the next fill overwrites in
// order, and keeps their slots: a refresh enters the same keys and items in the
// same order as the one before, so a leftover is replaced by an entry of its own
// key, which keeps the leftover's slot without looking at the table, and each
// leftover is released where it is replaced, while its key and item are at hand,
// instead of in a pass of its own over the whole library.
class ZRLibraryItemIndex {
public:
    qsizetype count() const { return qsizetype(m_count); }
    bool isEmpty() const { return m_count == 0; }
    ZRValue objectForKey(const QString& key) const;
    bool containsKey(const QString& key) const { return findSlot(key, hashOf(key)) != kNone; }
    QStringList allKeys() const; // in key order
    // Calls visit(key, value) for each entry, in the order they were entered.
    template <typename Visit>
    void forEachEntry(Visit visit) const
    {
        for (size_t position = 0; position < m_count; ++position)
            visit(m_entries[position].key, m_entries[position].value);
    }
    // A nil value removes the key; a null key is ignored.
    void setObject(const ZRValue& value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Empties the index. The previous entries stay as leftovers until the next fill
    // overwrites them or releaseLeftovers releases them.
    void removeAllObjects() { m_count = 0; }
    // Releases the leftovers that the fill since removeAllObjects did not overwrite.
    void releaseLeftovers();

private:
    struct Entry {
        QString key;
        ZRValue value;
        size_t hash = 0;
    };
    static constexpr size_t kNone = size_t(-1);

    size_t hashOf(QStringView key) const;
    // The slot that holds the key among the entries in the index (not the
    // leftovers), or kNone.
    size_t findSlot(QStringView key, size_t hash) const;
    // The slot of the entry at the position (in the index or a leftover).
    size_t slotOfPosition(size_t position) const;
    // The first free slot of the hash's probe sequence (the table has room).
    size_t freeSlot(size_t hash) const;
    // Empties the slot; the slots after it that would no longer be found move back.
    void vacateSlot(size_t slot);
    // A slot: the entry's position + 1 in its low half (0 when free), the high half
    // of the key's hash in its high half (the low bits of the hash choose the slot).
    static constexpr quint64 kHashBits = ~quint64(0xffffffff);
    static quint64 slotFor(size_t position, size_t hash) { return quint64(position + 1) | (quint64(hash) & kHashBits); }
    static bool hashAgrees(quint64 slot, size_t hash) { return ((slot ^ quint64(hash)) & kHashBits) == 0; }
    static size_t positionIn(quint64 slot) { return size_t(quint32(slot)) - 1; }
    static bool isSameKey(const QString& a, const QString& b)
    {
        return a.size() == b.size() && (a.constData() == b.constData() || QStringView(a) == QStringView(b));
    }
    // The entry at the position (a leftover or one past the last) becomes the new
    // entry; a leftover of the same key keeps its slot.
    void enterAt(size_t position, const ZRValue& value, const QString& key, size_t hash);
    void growIfFull();
    void rebuildSlots(size_t slotCount);

    // [0, m_count) in the index, the rest leftovers; every entry, leftovers
    // included, has exactly one slot.
    std::vector<Entry> m_entries;
    size_t m_count = 0;
    std::vector<quint64> m_slots; // a power of two, at most half of them used
    size_t m_seed = 0;
};
