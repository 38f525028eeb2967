#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>

class ZRTagValueIndex;

// What the tag browser ("Similar Movies") shows of a movie: for each of its tags,
// the other movies of the library that share a component of the tag's value.
//
// A tag description is the record a browser submenu is filled from:
// {"_TagBrowserMenuDelegate_": the movie, "Tag": the tag entry ({"Tag", "Value"}),
// optionally "Header": the tag name}.
class ZRTagBrowser {
public:
    // The movies sharing one value component, in the library's order.
    struct ComponentMatches {
        QString component; // as written in the value, trimmed
        ZRArray movies;
    };
    // The matches of one tag description.
    struct Matches {
        QString header; // the tag name when the menu lists one tag directly, else empty
        QString value; // the whole value, trimmed
        int componentCount = 0;
        // Only the components that have matches, in the value's order.
        QList<ComponentMatches> components;
        // The value is the check mark (a boolean tag).
        bool isBoolean() const;
        bool isEmpty() const { return components.isEmpty(); }
        // The one line of a menu without matches: the header (or the value) with
        // "No Matches"; "No Matches" alone when both are empty. A boolean tag's
        // check mark is never shown.
        QString noMatchesTitle() const;
        // The heading above a single value's matches ("Genre — Drama"; the header
        // alone for a boolean tag; the value alone without a header).
        QString singleValueHeading() const;
    };

    // The movie's combined tags as entries, the tag "tags" first, then by
    // lower-case name.
    static QList<ZRDictionary> sortedTagEntries(const ZRValue& movie);
    // A new description of one tag of the movie.
    static ZRDictionary descriptionForTag(const ZRValue& movie, const ZRDictionary& tagEntry);
    // The matches of a description, looked up in the index (the movie itself left out).
    static Matches matchesForDescription(const ZRDictionary& description, ZRTagValueIndex& index);

    static inline const QString DelegateKey = QStringLiteral("_TagBrowserMenuDelegate_");
    static inline const QString TagKey = QStringLiteral("Tag");
    static inline const QString HeaderKey = QStringLiteral("Header");
};
