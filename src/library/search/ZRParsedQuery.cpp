/*
 * Parses a filter text into words and tests movies against them. Parsing puts each word either
 * among the duplicate kinds or into a list of alternatives; both isMatch forms read only those
 * lists and leave the duplicate kinds to the caller. The form for a live movie tests each string
 * through isMatchForSearchString, which gets tags, locations and the application path from the
 * current search hooks, while the form for an index entry also passes the folded string.
 */
#include "library/search/ZRParsedQuery.h"

#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "library/search/ZRSearchHooks.h"

#include <algorithm>

std::optional<ZRParsedQuery> ZRParsedQuery::parsedQuery(const QString& string)
{
    if (string.isEmpty())
        return std::nullopt;
    ZRParsedQuery query;
    for (const QString& piece : componentsSeparatedByWhitespaceAndNewlines(string)) {
        if (piece.startsWith(QStringLiteral("?="))) {
            // A bare "?=" voids the whole query, even beside other words: "abc ?=" gives none.
            // "?=Size" is kept as "size".
            if (piece.size() < 3)
                return std::nullopt;
            query.m_duplicateComponents.append(piece.mid(2).toLower());
            continue;
        }
        QList<ZRParsedQueryAlternative> alternatives;
        for (const QString& part : piece.split(QStringLiteral("||"), Qt::SkipEmptyParts))
            alternatives.append(ZRParsedQueryAlternative::queryAlternativeWithString(part));
        // A piece such as "||" leaves no alternatives. Storing its empty list would make any_of
        // false, so no movie could match the query.
        if (!alternatives.isEmpty())
            query.m_regularComponentAlternativeCollections.append(alternatives);
    }
    if (query.m_duplicateComponents.isEmpty() && query.m_regularComponentAlternativeCollections.isEmpty())
        return std::nullopt;
    return query;
}

bool ZRParsedQuery::isMatch(ZRLibraryItem& movie, bool searchName, bool searchMetadata, bool searchLocation) const
{
    // With only "?=" words there are no lists, so all_of is true and every movie passes.
    return std::all_of(m_regularComponentAlternativeCollections.begin(), m_regularComponentAlternativeCollections.end(),
        [&](const QList<ZRParsedQueryAlternative>& alternatives) {
            return std::any_of(
                alternatives.begin(), alternatives.end(), [&](const ZRParsedQueryAlternative& alternative) {
                    // The inequality acts as exclusive or: a negated alternative whose string is
                    // found gives true != true, which is no match.
                    return alternative.negate()
                        != isMatchForSearchString(
                            movie, alternative.string(), searchName, searchMetadata, searchLocation);
                });
        });
}

bool ZRParsedQuery::isMatch(
    const ZRSearchIndex::Entry& movie, bool searchName, bool searchMetadata, bool searchLocation) const
{
    return std::all_of(m_regularComponentAlternativeCollections.begin(), m_regularComponentAlternativeCollections.end(),
        [&](const QList<ZRParsedQueryAlternative>& alternatives) {
            return std::any_of(
                alternatives.begin(), alternatives.end(), [&](const ZRParsedQueryAlternative& alternative) {
                    return alternative.negate()
                        != isMatchForSearchString(movie, alternative.string(), alternative.foldedString(),
                            searchName, searchMetadata, searchLocation);
                });
        });
}

bool isStarsOfRating(int rating, const QString& string)
{
    // This also turns away the empty string, which would otherwise pass all_of and, with size 0,
    // match a rating of 0.
    if (!string.startsWith(u'*'))
        return false;
    if (!std::all_of(string.begin(), string.end(), [](QChar c) { return c == u'*'; }))
        return false;
    // The count must be exact: "***" matches a rating of 3, not 4.
    return rating == string.size();
}

bool isUniqueIDListMatch(const QString& uniqueID, const QString& string)
{
    if (string.size() < 3 || !string.startsWith(QStringLiteral("==")))
        return false;
    // "==A|B" gives "A" and "B". Each part must equal the ID in full and in case, unlike the
    // substring tests.
    const QStringList uniqueIDs = string.mid(2).split(u'|');
    return std::any_of(uniqueIDs.begin(), uniqueIDs.end(), [&](const QString& part) { return part == uniqueID; });
}

QString searchableTagText(const ZRDictionary& tagEntry)
{
    static const QString checkMark = checkMarkString();
    const QString tagValue = tagEntry.stringForKey(QStringLiteral("Value"));
    return tagValue == checkMark ? tagEntry.stringForKey(QStringLiteral("Tag")) : tagValue;
}

namespace {

bool containsIgnoringCase(const QString& text, const QString& string)
{
    // Qt finds an empty string in any text, so the first test keeps an empty text from matching
    // one.
    return !text.isEmpty() && text.contains(string, Qt::CaseInsensitive);
}

bool isTagMatch(ZRLibraryItem& movie, const QString& string)
{
    const ZRDictionary tags = ZRCurrentSearchHooks().tags(movie);
    for (const auto& [name, value] : tags.entries()) {
        if (containsIgnoringCase(searchableTagText(value.toDictionary()), string))
            return true;
    }
    return false;
}

} // namespace

bool isMatchForSearchString(
    ZRLibraryItem& movie, const QString& string, bool searchName, bool searchMetadata, bool searchLocation)
{
    const ZRSearchHooks& hooks = ZRCurrentSearchHooks();
    if (searchName && containsIgnoringCase(movie.displayName(), string))
        return true;
    if (searchLocation
        && (containsIgnoringCase(hooks.readableLocation(movie), string)
            || containsIgnoringCase(hooks.originalURLString(movie), string)))
        return true;
    if (searchMetadata) {
        if (isStarsOfRating(movie.rating().intValue(), string))
            return true;
        const QString application = hooks.applicationPath(movie);
        // Only the file name is searched, so a word from the application's folder path does not
        // match.
        if (!application.isEmpty() && containsIgnoringCase(lastPathComponent(application), string))
            return true;
        if (isTagMatch(movie, string))
            return true;
    }
    // Only a "==" string asks for the unique ID (which a movie without one makes).
    return string.startsWith(QStringLiteral("==")) && isUniqueIDListMatch(movie.uniqueLibraryID(), string);
}
