#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QString>
#include <QStringList>

// An index of library items by a string key (the movies by unique ID and by path)
// that the refresh empties and fills again in place, and that everybody else reads
// by key. It is hashed: a refresh enters every movie of the library, and entering
// 100,000 keys into a sorted record one at a time cost a third of the refresh. Its
// operations are the record operations its readers use; allKeys answers the keys
// in the order a record gives them, so that two indexes compare as records do.
// Main thread.
class ZRLibraryItemIndex {
public:
    qsizetype count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    ZRValue objectForKey(const QString& key) const { return m_items.value(key); }
    bool containsKey(const QString& key) const { return m_items.contains(key); }
    QStringList allKeys() const; // in key order
    // A nil value removes the key; a null key is ignored.
    void setObject(const ZRValue& value, const QString& key);
    void removeObjectForKey(const QString& key) { m_items.remove(key); }
    // Empties the index; the room stays for the next fill of about the same size.
    void removeAllObjects();

private:
    QHash<QString, ZRValue> m_items;
};
