/*
 * Looks up a rename pattern's expansion by pattern text and movie ID, and has ZRRenamePattern make
 * it on the first request.
 */
#include "metadata/rename/ZRRenamePatternCache.h"

#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "metadata/rename/ZRRenamePattern.h"

QString ZRRenamePatternCache::expandedPattern(const QString& pattern, ZRMovieRepresentationPrototype* movie)
{
    if (!movie || pattern.isEmpty())
        return pattern;
    // Patterns without placeholders get an entry too, so the scan for one is not repeated until
    // the cache is cleared.
    auto table = m_expansions.find(pattern);
    if (table == m_expansions.end())
        table = m_expansions.insert(pattern, { ZRRenamePattern::containsPlaceholder(pattern), {} });
    // Text without placeholders is its own expansion for every movie.
    if (!table->hasPlaceholders)
        return pattern;
    const QString uniqueID = movie->uniqueLibraryID();
    const auto found = table->byUniqueID.constFind(uniqueID);
    if (found != table->byUniqueID.constEnd())
        return *found;
    const QString expanded = ZRRenamePattern::expandedPattern(pattern, movie->tags());
    // An empty expansion counts as stored, since the lookup above tests for the key.
    table->byUniqueID.insert(uniqueID, expanded);
    return expanded;
}
