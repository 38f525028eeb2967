#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringList>

// Questions asked of arrays of library items (selections, drops, child lists) all
// over the interface. Items that are no movies (containers) are skipped by every
// movie question. Nothing here changes the array. Main thread.

// The first item whose unique ID equals the string exactly; nil when none.
ZRValue objectWithUniqueLibraryID(const ZRArray& items, const QString& uniqueID);
// Every item is a movie (YES for an empty array).
bool containsMovieRepresentationsOnly(const ZRArray& items);
bool containsMovieRepresentationConsideredStillImage(const ZRArray& items);
bool containsOnlineItem(const ZRArray& items);

// The movies' total known duration (a movie without a stored duration adds its -1)
// and total file size without online items and movies being downloaded: such a
// movie is skipped, or with returnZeroSizeIfInDoubt the size is given up as 0.
void getAggregateDuration(
    const ZRArray& items, double* aggregateDuration, quint64* aggregateSize, bool returnZeroSizeIfInDoubt);
// "1:30 · 3 KB", either part alone, or "" (the duration in words for more than one item).
QString durationAndMovieFileSizeDescription(const ZRArray& items);
// The description as " (...)"; "" stays "".
QString spacedParanthesizedDurationAndMovieFileSizeDescription(const ZRArray& items);
// The rating every movie has (as a whole number); -1 when they differ or without movies.
int commonRating(const ZRArray& items);

// The strings without repeats that differ only in case, in order, each kept in the
// case it first came in.
QStringList uniqueStrings(const QStringList& strings);
// The string, or "string 1", "string 2", ... the first that no element equals
// ignoring case.
QString uniqueString(const QStringList& strings, const QString& string);
// A tag name that no tag entry ({"Tag", "Value"}) of the array but the ignored one
// (by identity) uses, ignoring case; "?" and "notes" are replaced by readable names
// first, as both have other meanings.
QString uniqueTagName(const ZRArray& tagEntries, const QString& tagName, const ZRDictionary& ignore);
