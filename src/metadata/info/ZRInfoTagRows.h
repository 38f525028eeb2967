#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>

// The rows of the info editor's tag tables (ZRInfoTagRow records), merged from the
// edited movies' tags, the library's tag census and the persistent tag names, and
// the row operations of the panel (delete, clear). Pure model: no widgets; main
// thread.
class ZRInfoTagRows {
public:
    ZRInfoTagRows() = delete;

    struct Merge {
        // Every row but the notes, sorted with ZRSortTags: the "Tags" row first.
        ZRArray rows;
        // The notes: the movies' merged "notes" row, or an empty agreed one.
        ZRDictionary notesRow;
    };

    // Merges the movies' tag dictionaries (lower-case name -> {"Tag", "Value"}; nil
    // for a movie without tags), in the movies' order:
    // - the first movie's tags give enabled, undisablable rows; a tag first met in
    //   a later movie gives a disabled row with that movie's value;
    // - a later value that differs (ignoring case) disables the row and empties its
    //   value; a movie lacking a tag disables its row and keeps the value;
    // - "Counter" counts the movies with the tag; a census entry counted more often
    //   marks its row CensusCounter, and a census tag no movie has is listed empty;
    // - persistent names (lower-case name -> name) without a row are listed empty
    //   and without counter; a "Tags" row always exists.
    static Merge mergeTags(const QList<ZRDictionary>& movieTags, const ZRDictionary& census,
        const ZRDictionary& persistentNames);

    static void sort(ZRArray& rows);

    // A row can be deleted unless it is an agreed census row without value.
    static bool canDeleteTag(const ZRDictionary& row);
    static bool canClear(const ZRArray& rows);

    enum class Deletion { Refused, Emptied, Removed };
    // Deletes the row: one the edited movies alone use (not the "Tags" row) leaves
    // the list and its name leaves the persistent names; any other is emptied
    // ("Enabled" 1, empty value), so that the tag is removed from the movies on OK.
    static Deletion deleteTag(ZRArray& rows, ZRDictionary row, ZRDictionary& persistentNames);
};
