#include "library/items/ZRLibraryItemIndex.h"

#include <algorithm>

QStringList ZRLibraryItemIndex::allKeys() const
{
    QStringList keys = m_items.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

void ZRLibraryItemIndex::setObject(const ZRValue& value, const QString& key)
{
    if (key.isNull())
        return;
    if (value.isNil())
        m_items.remove(key);
    else
        m_items.insert(key, value);
}

void ZRLibraryItemIndex::removeAllObjects()
{
    const qsizetype size = m_items.size();
    m_items.clear();
    m_items.reserve(size);
}
