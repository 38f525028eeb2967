#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// One match of the product search, a plain record: {"Title", "Tags" (tag name ->
// array of the values found, in the order found), "Cover URL" (http or https only),
// "Raw XML Items" (the XML text of each item it was made of)}.
class ZRAutoTagMatch {
public:
    ZRAutoTagMatch() = delete;

    static inline const QString TitleKey = QStringLiteral("Title");
    static inline const QString TagsKey = QStringLiteral("Tags");
    static inline const QString CoverURLKey = QStringLiteral("Cover URL");
    static inline const QString RawXMLItemsKey = QStringLiteral("Raw XML Items");

    // The two matches as one, or nil when they cannot be joined: every tag they
    // share must agree, and a tag only one of them has must be the genre or the
    // review tag. Genres are united and sorted, reviews appended; title and cover
    // come from the first, the raw items from both. Empty tag names are skipped.
    static ZRDictionary combineMatch(
        const ZRDictionary& match, const ZRDictionary& otherMatch, const QString& genreTag, const QString& reviewTag);

    // Joins every later match that combineMatch can join with an earlier one into
    // that one, in order.
    static ZRArray combinedMatches(const ZRArray& matches, const QString& genreTag, const QString& reviewTag);
};
