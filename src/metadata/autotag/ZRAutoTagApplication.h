#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QUrl>

// Applying a product-search match (ZRAutoTagMatch) to tags: to the info panel's
// rows (ZRInfoTagRow records, written to the movie only on OK) or to a movie's tag
// dictionary (lower-case name -> {"Tag", "Value"}). The values of one tag are
// joined into one tag value with the separator. Pure model; main thread.
class ZRAutoTagApplication {
public:
    ZRAutoTagApplication() = delete;

    // "Auto-Tag Clash Behavior" of 1 or more: the match overwrites a tag that has a
    // value; 0 or less (or absent): the tag keeps it.
    static bool overwritesValues();
    // The joining separator of "Auto-Tag Separator".
    static QString separator();

    static QString joinedValues(const ZRArray& values, const QString& separator);
    // The entry whose "Tag" equals the name, ignoring case; nil when none.
    static ZRDictionary tagWithName(const QString& name, const ZRArray& entries);
    static ZRDictionary tagWithName(const QString& name, const ZRDictionary& entries);

    // Gives the rows the match's tags: a tag without a row gets a new row that
    // every movie agrees on; a row with a value keeps it unless overwrite; every
    // row the match fills is enabled. The rows are sorted afterwards.
    static void applyToRows(ZRArray& rows, const ZRDictionary& match, const QString& separator, bool overwrite);
    // The tags with the match's tags, as a new dictionary (the given one and its
    // entries stay as they are): an existing tag keeps its value unless overwrite;
    // a missing one is added under its lower-case name.
    static ZRDictionary tagsWithMatch(
        const ZRDictionary& tags, const ZRDictionary& match, const QString& separator, bool overwrite);

    // The match's cover address when it is http or https; empty otherwise.
    static QUrl coverURL(const ZRDictionary& match);
};
