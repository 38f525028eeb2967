#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// One row of the info editor's tag tables: a mutable tag entry ({"Tag", "Value"})
// with what the editor needs to merge several movies into one list and to write the
// rows back:
// - "Enabled" (0 or 1): with several movies, 1 = the value goes to every movie,
//   0 = each movie keeps its own;
// - "Undisablable" (1, or absent): every movie agrees, so the check box cannot be
//   unticked;
// - "Counter": how many of the edited movies have the tag; CensusCounter when the
//   library uses it beyond them (or the row comes from the tag census); absent for
//   rows that only a persistent name keeps listed;
// - "Original Lowercase Tag Name": the key under which the movies store the tag,
//   kept when the row is renamed.
class ZRInfoTagRow {
public:
    ZRInfoTagRow() = delete;

    static inline const QString TagKey = QStringLiteral("Tag");
    static inline const QString ValueKey = QStringLiteral("Value");
    static inline const QString EnabledKey = QStringLiteral("Enabled");
    static inline const QString UndisablableKey = QStringLiteral("Undisablable");
    static inline const QString CounterKey = QStringLiteral("Counter");
    static inline const QString OriginalLowercaseTagNameKey = QStringLiteral("Original Lowercase Tag Name");
    // The counter of a tag that other movies of the library use too.
    static constexpr qint64 CensusCounter = 2147483647;
    // The lower-case names of the two rows with a place of their own: the "Tags"
    // row (the one-row table) and the notes (the notes text view).
    static inline const QString TagsKey = QStringLiteral("tags");
    static inline const QString NotesKey = QStringLiteral("notes");

    // {"Tag": name, "Enabled": 1, "Undisablable": 1, "Value": ""}: a row every
    // movie agrees on, with no value yet.
    static ZRDictionary emptyAgreedRow(const QString& name);

    static QString name(const ZRDictionary& row) { return row.stringForKey(TagKey); }
    static QString value(const ZRDictionary& row) { return row.stringForKey(ValueKey); }
    static bool isEnabled(const ZRDictionary& row) { return row.integerForKey(EnabledKey) > 0; }
    static bool isUndisablable(const ZRDictionary& row) { return row.containsKey(UndisablableKey); }
    static bool isUsedBeyondEditedMovies(const ZRDictionary& row)
    {
        return row.longLongForKey(CounterKey) == CensusCounter;
    }
    static bool isTagsRow(const ZRDictionary& row) { return name(row).toLower() == TagsKey; }
    // Where the movies keep the row's tag: the original lower-case name, else the
    // present name in lower case.
    static QString storedKey(const ZRDictionary& row);

    // "Enabled" 0 and no "Undisablable": the movies no longer agree.
    static void markDisagreed(ZRDictionary& row);
};
