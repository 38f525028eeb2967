#pragma once

#include "library/items/ZRLibraryItem.h"
#include "platform/values/ZRValue.h"

#include <QHash>
#include <QString>

#include <vector>

class ZRParsedQuery;

// The searchable texts of the library's movies, case-folded once, so that a
// keystroke in the search field costs a case-sensitive scan of prepared text
// rather than the movie's names, tags and locations asked and compared ignoring
// case again for every movie. The library keeps one from its first search after a
// refresh until the next refresh (every edit ends in one).
//
// The answers are those of isMatchForSearchString: the texts are folded code point
// by code point with the simple case folding that Qt's case-insensitive
// comparisons use, and the texts of one movie are joined by newlines, which no
// search string holds (the query is split at white space).
class ZRSearchIndex {
public:
    // What the search compares of one movie.
    struct Entry {
        const void* identity = nullptr;
        QString name; // display name
        QString location; // readable location and original URL
        QString metadata; // application file name, tag values, boolean tags' names
        int rating = 0;
        QString uniqueID;
    };

    // The entries of the movies, in their order.
    explicit ZRSearchIndex(const ZRArray& movies);

    // The entry of a movie (an original) of the index; null for any other.
    const Entry* entryFor(const ZRValue& movie) const;
    // The same when the movie is likely the one at the index (a walk over the
    // indexed list): a look-up only when it is not.
    const Entry* entryFor(const ZRValue& movie, qsizetype likelyIndex) const;

    // Simple case folding of every code point, as Qt's case-insensitive
    // comparisons fold each character they compare.
    static QString folded(const QString& text);

private:
    std::vector<Entry> m_entries;
    // Made at the first look-up by identity (a search of a group).
    mutable QHash<const void*, qsizetype> m_indexOfIdentity;
};

// The prepared form of isMatchForSearchString for an indexed movie: the search
// string and its folded form (from ZRSearchIndex::folded).
bool isMatchForSearchString(const ZRSearchIndex::Entry& movie, const QString& string, const QString& foldedString,
    bool searchName, bool searchMetadata, bool searchLocation);
