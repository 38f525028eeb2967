#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// One entry of the library-wide tag census (the controller's allTagTypes, by
// lower-case tag name): a plain mutable record with the tag's display name
// ("Name", as spelled by the first movie met), the values met ("Values", lower-case
// value -> value as last spelled) and the number of movies carrying the tag
// ("Counter").
class ZRTagTypeEntry {
public:
    ZRTagTypeEntry() = delete;

    static inline const QString NameKey = QStringLiteral("Name");
    static inline const QString ValuesKey = QStringLiteral("Values");
    static inline const QString CounterKey = QStringLiteral("Counter");

    // A new entry {"Name": name, "Values": {}, "Counter": 0}.
    static ZRDictionary entryWithName(const QString& name);
    // Counts one more movie with the value (a null value only counts the movie).
    static void addValue(ZRDictionary& entry, const QString& value);
};
