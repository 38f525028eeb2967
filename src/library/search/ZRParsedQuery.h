#pragma once

#include "library/items/ZRLibraryItem.h"
#include "library/search/ZRParsedQueryAlternative.h"
#include "library/search/ZRSearchIndex.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A search text of the filter field, parsed. Words separated by white space must
// all match; "a||b" matches either; "-a" matches what does not match "a"; "?=kind"
// asks for duplicates (name, location, raster, size, time or a tag name);
// "==id|id" selects movies by unique ID; "**" finds the two-star movies.
// See docs/search.md.
class ZRParsedQuery {
public:
    // None when the text holds nothing to search for, or holds a bare "?=".
    static std::optional<ZRParsedQuery> parsedQuery(const QString& string);

    // The lower-case kinds of the "?=" words, in query order; empty when none.
    QStringList duplicateComponents() const { return m_duplicateComponents; }
    // One list of alternatives per ordinary word; empty when none.
    QList<QList<ZRParsedQueryAlternative>> regularComponentAlternativeCollections() const
    {
        return m_regularComponentAlternativeCollections;
    }

    // Whether the movie satisfies every word: some alternative of each word whose
    // negation differs from the movie's match of its string.
    bool isMatch(ZRLibraryItem& movie, bool searchName, bool searchMetadata, bool searchLocation) const;
    // The same for a movie's prepared texts.
    bool isMatch(const ZRSearchIndex::Entry& movie, bool searchName, bool searchMetadata, bool searchLocation) const;

private:
    QStringList m_duplicateComponents;
    QList<QList<ZRParsedQueryAlternative>> m_regularComponentAlternativeCollections;
};

// The test of one movie against one search string, every comparison a
// case-insensitive substring test: the display name (names on); the readable
// location or the original web page (locations on); the stars of the rating, the
// chosen application's file name, tag values and the names of boolean tags
// (metadata on); and, whatever the options, "==" followed by unique IDs joined
// by "|". The movie classes answer isMatchForSearchString through this function.
bool isMatchForSearchString(
    ZRLibraryItem& movie, const QString& string, bool searchName, bool searchMetadata, bool searchLocation);

// The rules both forms of the test share: a string of stars only, as long as the
// rating; "==" with unique IDs joined by "|"; the text a tag entry is searched by
// (its value, or the tag's name for a boolean tag, whose value is the check mark).
bool isStarsOfRating(int rating, const QString& string);
bool isUniqueIDListMatch(const QString& uniqueID, const QString& string);
QString searchableTagText(const ZRDictionary& tagEntry);
