#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// What a product search reads of the settings, taken on the main thread and
// handed to the thread that searches: the keyword map (product attribute -> tag
// name) and the user defaults that shape the values.
struct ZRAutoTagOptions {
    ZRDictionary keywordMap;          // a copy of its own
    bool cutRatingExplanations = false; // "Auto-Tag Rating Behavior"
    int actorsCap = 0;                // "Auto-Tag Actors Cap": above 0, at most this many "Actor" values
    bool showMultiMovieMatches = false; // "Show Multi-Movie Auto-Tag Matches"

    static ZRAutoTagOptions current(const ZRDictionary& keywordMap);
    // The tag name the attribute is stored under; empty when it is not auto-tagged.
    QString tagNameForKeyword(const QString& attribute) const { return keywordMap.stringForKey(attribute); }
};
