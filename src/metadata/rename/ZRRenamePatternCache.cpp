#include "metadata/rename/ZRRenamePatternCache.h"

#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "metadata/rename/ZRRenamePattern.h"

QString ZRRenamePatternCache::expandedPattern(const QString& pattern, ZRMovieRepresentationPrototype* movie)
{
    // Text without placeholders is its own expansion for every movie.
    if (!movie || !ZRRenamePattern::containsPlaceholder(pattern))
        return pattern;
    QHash<QString, QString>& expansions = m_expansions[pattern];
    const QString uniqueID = movie->uniqueLibraryID();
    const auto found = expansions.constFind(uniqueID);
    if (found != expansions.constEnd())
        return *found;
    const QString expanded = ZRRenamePattern::expandedPattern(pattern, movie->tags());
    expansions.insert(uniqueID, expanded);
    return expanded;
}
