#pragma once

// Operations on arrays of records and strings: random and reversed order, deep
// copies, identity and strict-order tests, selection by indexes, the common
// prefix of names (the default name of a merged sequence, of a folder made from
// dropped items, the base of batch renaming), and trimming of string lists.

#include "foundation/ZRStringExtensions.h"
#include "platform/values/ZRValue.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <set>

// Puts the elements in random order, every order equally likely.
void shuffle(ZRArray& array);
void invert(ZRArray& array);
// An independent copy; nil when the array holds what is no property-list value.
ZRArray deeplyMutableCopy(const ZRArray& array);
// A copy of the value made by writing it as a binary property list and reading it
// back (nothing of it is shared); nil for a value that is no property list.
ZRValue cloneViaArchive(const ZRValue& value);
// The same instances (containers and objects by identity) in the same order.
bool isIdenticalToArray(const ZRArray& array, const ZRArray& otherArray);
// Every element compares strictly ascending with its predecessor (no ties).
using ZRComparisonFunction = std::function<int(const ZRValue& a, const ZRValue& b, void* context)>;
bool isUnambiguouslySortedUsingFunction(const ZRArray& array, const ZRComparisonFunction& function, void* context);
// The elements at the indexes, up to the first index beyond the end; nil when none.
ZRArray objectsForIndexSet(const ZRArray& array, const std::set<qsizetype>& indexes);

// The longest prefix, ignoring case, of the elements' names (library items by
// their display names, strings as they are); with trimming, trailing " -_0.,;([{<"
// are removed, then white space at both ends.
QString commonPrefixByTrimmingIrrelevantCharacters(const ZRArray& array, bool trim);
QString commonPrefix(const ZRArray& array);
QString commonPrefixByTrimmingIrrelevantCharacters(const QStringList& names, bool trim);
QString commonPrefix(const QStringList& names);
// The library model answers the display names of its items through this; an
// element it has no name for (or every non-string element, until it is set)
// counts as the empty name.
using ZRDisplayNameFunction = std::function<std::optional<QString>(const ZRValue& element)>;
void setArrayDisplayNameFunction(ZRDisplayNameFunction function);

// The non-empty strings, trimmed of the set when given (an empty function trims
// nothing), without those that become empty; nil (or an empty list) when none is left.
ZRArray stringsByTrimmingCharactersInSet(const ZRArray& strings, const ZRCharacterSet& set);
ZRArray trimmedStrings(const ZRArray& strings);
QStringList stringsByTrimmingCharactersInSet(const QStringList& strings, const ZRCharacterSet& set);
QStringList trimmedStrings(const QStringList& strings);
