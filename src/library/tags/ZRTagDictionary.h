#pragma once

#include "library/tags/ZRTagEntry.h"
#include "platform/values/ZRValue.h"

#include <QString>

// A movie's tags: a plain mutable record, the lower-case tag name -> ZRTagEntry.
// The movie's own tags ("Tags"), the tags of each source and their combination
// ("Combined Tags") all have this form.
class ZRTagDictionary {
public:
    ZRTagDictionary() = delete;

    // Enters {"Tag": tag, "Value": value} under the tag's lower-case name.
    static void setValueForTag(ZRDictionary& tags, const QString& value, const QString& tag);
    // The "Value" of the entry under the key as stored; nil without one.
    static ZRValue storedValueForKey(const ZRDictionary& tags, const QString& lowercaseTag);
    // The "Value" of the entry under the key; null without one.
    static QString valueForKey(const ZRDictionary& tags, const QString& lowercaseTag);
    // Whether a source record holds exactly this value under the key.
    static bool givesValue(const ZRDictionary& tags, const QString& lowercaseTag, const ZRValue& value);
};
