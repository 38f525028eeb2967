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
            if (piece.size() < 3)
                return std::nullopt;
            query.m_duplicateComponents.append(piece.mid(2).toLower());
            continue;
        }
        QList<ZRParsedQueryAlternative> alternatives;
        for (const QString& part : piece.split(QStringLiteral("||"), Qt::SkipEmptyParts))
            alternatives.append(ZRParsedQueryAlternative::queryAlternativeWithString(part));
        if (!alternatives.isEmpty())
            query.m_regularComponentAlternativeCollections.append(alternatives);
    }
    if (query.m_duplicateComponents.isEmpty() && query.m_regularComponentAlternativeCollections.isEmpty())
        return std::nullopt;
    return query;
}

bool ZRParsedQuery::isMatch(ZRLibraryItem& movie, bool searchName, bool searchMetadata, bool searchLocation) const
{
    return std::all_of(m_regularComponentAlternativeCollections.begin(), m_regularComponentAlternativeCollections.end(),
        [&](const QList<ZRParsedQueryAlternative>& alternatives) {
            return std::any_of(
                alternatives.begin(), alternatives.end(), [&](const ZRParsedQueryAlternative& alternative) {
                    return alternative.negate()
                        != isMatchForSearchString(
                            movie, alternative.string(), searchName, searchMetadata, searchLocation);
                });
        });
}

namespace {

bool containsIgnoringCase(const QString& text, const QString& string)
{
    return !text.isEmpty() && text.contains(string, Qt::CaseInsensitive);
}

bool isStarsOfRating(ZRLibraryItem& movie, const QString& string)
{
    if (!string.startsWith(u'*'))
        return false;
    if (!std::all_of(string.begin(), string.end(), [](QChar c) { return c == u'*'; }))
        return false;
    return movie.rating().intValue() == string.size();
}

bool isTagMatch(ZRLibraryItem& movie, const QString& string)
{
    static const QString checkMark = checkMarkString();
    const ZRDictionary tags = ZRCurrentSearchHooks().tags(movie);
    for (const auto& [name, value] : tags.entries()) {
        const ZRDictionary entry = value.toDictionary();
        const QString tagValue = entry.stringForKey(QStringLiteral("Value"));
        // A boolean tag holds the check mark: its name is what the user searches for.
        const QString tested = tagValue == checkMark ? entry.stringForKey(QStringLiteral("Tag")) : tagValue;
        if (containsIgnoringCase(tested, string))
            return true;
    }
    return false;
}

bool isUniqueIDListMatch(ZRLibraryItem& movie, const QString& string)
{
    if (string.size() < 3 || !string.startsWith(QStringLiteral("==")))
        return false;
    const QString uniqueID = movie.uniqueLibraryID();
    const QStringList uniqueIDs = string.mid(2).split(u'|');
    return std::any_of(uniqueIDs.begin(), uniqueIDs.end(), [&](const QString& part) { return part == uniqueID; });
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
        if (isStarsOfRating(movie, string))
            return true;
        const QString application = hooks.applicationPath(movie);
        if (!application.isEmpty() && containsIgnoringCase(lastPathComponent(application), string))
            return true;
        if (isTagMatch(movie, string))
            return true;
    }
    return isUniqueIDListMatch(movie, string);
}
