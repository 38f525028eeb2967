#pragma once

// Records of a library index as the tests write them, and the unique IDs of tree
// nodes, shared by the library tests.

#include "library/items/ZRLibraryItem.h"
#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringList>

inline ZRDictionary containerRecord(const QString& name, const QString& uniqueID, const ZRArray& children)
{
    return ZRDictionary { { "Type", "Container" }, { "Name", name }, { "Unique ID", uniqueID }, { "Children", children } };
}

inline ZRDictionary storageRecord(const QString& role, const QString& uniqueID, const ZRArray& children)
{
    ZRDictionary record = containerRecord(role, uniqueID, children);
    record.setObject(role, QStringLiteral("Top Level"));
    return record;
}

// A movie named by its unique ID, with its own tags when given.
inline ZRDictionary movieRecord(const QString& path, const QString& uniqueID, const ZRDictionary& tags = ZRDictionary())
{
    ZRDictionary settings { { "Unique ID", uniqueID }, { "Name", uniqueID } };
    if (!tags.isNil())
        settings.setObject(tags, QStringLiteral("Tags"));
    return ZRDictionary { { "Path", path }, { "User Settings", settings } };
}

inline ZRDictionary tag(const QString& name, const QString& value)
{
    return ZRDictionary { { "Tag", name }, { "Value", value } };
}

// The unique IDs of the nodes in order (proxies answer their original's).
inline QStringList uniqueIDsOf(const ZRArray& nodes)
{
    QStringList ids;
    for (const ZRValue& node : nodes)
        ids << ZRLibraryItemFromValue(node)->uniqueLibraryID();
    return ids;
}
