#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// One tag of a movie: a plain mutable record with the tag name as shown ("Tag", in
// its own case) and its value ("Value"). A value with several components joins
// them with ";" (stored file-browser tags) or "; " (values joined for display).
class ZRTagEntry {
public:
    ZRTagEntry() = delete;

    static inline const QString TagKey = QStringLiteral("Tag");
    static inline const QString ValueKey = QStringLiteral("Value");

    // A new entry {"Tag": tag, "Value": value}.
    static ZRDictionary entryWithTag(const QString& tag, const QString& value);
    // The entry's "Value" as stored (nil without one), and as a string.
    static ZRValue storedValue(const ZRDictionary& entry) { return entry.objectForKey(ValueKey); }
    static QString value(const ZRDictionary& entry) { return entry.stringForKey(ValueKey); }
};
