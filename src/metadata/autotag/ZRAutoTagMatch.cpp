/*
 * Merges matches whose tags agree into fewer records. combinedMatches goes through the pairs and
 * asks combineMatch about each; that method returns either the joined record or nil, which means
 * the two stay apart. Genres and reviews are the only tags in which the two may differ.
 */
#include "metadata/autotag/ZRAutoTagMatch.h"

#include "foundation/ZRSortStrings.h"

#include <algorithm>

namespace {

// Drama, Action united with Action, Comedy gives Action, Comedy and Drama once each, in the order
// ZRSortStrings defines.
ZRArray sortedUnion(const ZRArray& values, const ZRArray& otherValues)
{
    QStringList strings = values.stringList();
    for (const QString& value : otherValues.stringList()) {
        if (!strings.contains(value))
            strings.append(value);
    }
    std::sort(strings.begin(), strings.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    return ZRArray::fromStringList(strings);
}

ZRArray appended(const ZRArray& values, const ZRArray& otherValues)
{
    ZRArray joined = ZRArray::create();
    joined.addObjectsFromArray(values);
    joined.addObjectsFromArray(otherValues);
    return joined;
}

} // namespace

ZRDictionary ZRAutoTagMatch::combineMatch(
    const ZRDictionary& match, const ZRDictionary& otherMatch, const QString& genreTag, const QString& reviewTag)
{
    const ZRDictionary tags = match.dictionaryForKey(TagsKey);
    const ZRDictionary otherTags = otherMatch.dictionaryForKey(TagsKey);
    QStringList names = tags.allKeys();
    for (const QString& name : otherTags.allKeys()) {
        if (!names.contains(name))
            names.append(name);
    }
    ZRDictionary combinedTags = ZRDictionary::create();
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const bool isGenre = name == genreTag;
        const bool isReview = !isGenre && name == reviewTag;
        const ZRArray values = tags.arrayForKey(name);
        const ZRArray otherValues = otherTags.arrayForKey(name);
        // Equality is tested first, so that identical reviews are kept once and not appended to
        // themselves. Any other tag with differing values, such as two release years, ends the
        // attempt.
        if (!values.isNil() && !otherValues.isNil()) {
            if (values == otherValues)
                combinedTags.setObject(values, name);
            else if (isGenre)
                combinedTags.setObject(sortedUnion(values, otherValues), name);
            else if (isReview)
                combinedTags.setObject(appended(values, otherValues), name);
            else
                return {};
        } else {
            // A tag that only one match has counts as a difference too, unless it is the genre or
            // review tag: a match with an extra "Director" stays separate.
            if (!isGenre && !isReview)
                return {};
            combinedTags.setObject(values.isNil() ? otherValues : values, name);
        }
    }
    ZRDictionary combined = ZRDictionary::create();
    combined.setObject(match.objectForKey(TitleKey), TitleKey);
    combined.setObject(combinedTags, TagsKey);
    combined.setObject(appended(match.arrayForKey(RawXMLItemsKey), otherMatch.arrayForKey(RawXMLItemsKey)), RawXMLItemsKey);
    const ZRValue cover = match.objectForKey(CoverURLKey);
    // The second match's cover is used only when the first has none.
    combined.setObject(cover.isNil() ? otherMatch.objectForKey(CoverURLKey) : cover, CoverURLKey);
    return combined;
}

ZRArray ZRAutoTagMatch::combinedMatches(const ZRArray& matches, const QString& genreTag, const QString& reviewTag)
{
    QList<ZRDictionary> list;
    for (const ZRValue& match : matches)
        list.append(match.toDictionary());
    for (qsizetype i = 0; i < list.size(); ++i) {
        for (qsizetype j = i + 1; j < list.size();) {
            const ZRDictionary combined = combineMatch(list[i], list[j], genreTag, reviewTag);
            if (combined.isNil()) {
                ++j;
                continue;
            }
            // The joined record takes the earlier place and is what later matches are compared
            // with. j stays put, because removeAt moves the next match into its position: with A,
            // B, C and B joined to A, the list is AB, C and j is still 1, now at C.
            list[i] = combined;
            list.removeAt(j);
        }
    }
    ZRArray combined = ZRArray::create();
    for (const ZRDictionary& match : list)
        combined.addObject(match);
    return combined;
}
