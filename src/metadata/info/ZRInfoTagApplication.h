#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// Writing the info editor's tag rows back to one movie's tags. Pure model: it
// answers the movie's new tag dictionary from its current one.
class ZRInfoTagApplication {
public:
    // The rows to write (ZRInfoTagRow records; the notes row among them when the
    // notes are written).
    ZRArray rows;
    // With several movies a disabled row is not applied: each movie keeps its own.
    bool severalMovies = false;
    // Without a notes row each movie keeps its own notes.
    bool notesRowAdded = false;
    // "Add/Subtract Tag Values": "+{a; b}" adds components to the movie's value,
    // "-{a}" removes them.
    bool arithmetic = false;
    int separatorIndex = 0;
    // Lower-case old tag name -> new name of the renames made for the whole
    // library; the movies' entries have moved to the new names before the rows
    // are applied, so a row's original name is looked up through this.
    ZRDictionary globallyRenamedTagNames;

    // The movie's tags after the rows: a row applied with an empty value removes
    // its tag; a tag no row names is dropped (the notes aside, which stay unless
    // written).
    ZRDictionary newTags(const ZRDictionary& currentTags) const;

    // The value a row's text gives for the movie's current value: with the
    // arithmetic, "+{...}" and "-{...}" add and remove components (an empty inner
    // text changes nothing); anything else is the text itself.
    QString valueForRowText(const QString& text, const QString& currentValue) const;

    // The tags with every entry under an old name of the renames moved to the new
    // name (its "Tag" the new name); nil when the tags hold none of the old names.
    static ZRDictionary tagsMovedToNewNames(const ZRDictionary& tags, const ZRDictionary& renames);

private:
    // The movie's entry for the row: under its original lower-case name, or where a
    // library-wide rename has moved that name (the movie's own name first).
    ZRDictionary currentEntry(const ZRDictionary& row, const ZRDictionary& currentTags) const;
};
