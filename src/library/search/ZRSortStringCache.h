#pragma once

#include <QString>

// Titles sort the way people read them: a title that begins with an ignorable
// prefix ("The Matrix") files under the rest ("Matrix"). The prefixes are the user
// default "Ignorable Sorting Prefixes", words separated by single blanks ("a an
// the" when absent); a plain word matches only when a blank follows it in the
// title, and a word ending in "*" ("l'*") matches any title beginning with it and
// gives the empty sort string, so that such titles sort after all others and
// among themselves by their full names.
//
// Sort strings are asked at every comparison of every sort, also by the
// smart-group evaluation on worker threads, so each title's sort string is made
// once and kept in a process-wide cache behind a reader-writer lock: lookups share
// the lock, stores take it alone. See docs/sorting.md.

// Rebuilds the prefix list from the setting and empties the cache. Called once at
// start-up and whenever the setting changes; until the first call every title is
// its own sort string. Also lets the foundation's tag-value lists sort by these
// sort strings.
void ZRInvalidateSortStringCache();

// The title without its ignorable prefix; the title itself without prefixes or
// for the empty title.
QString ZRRetainedSortString(const QString& title);

// The setting "Ignorable Sorting Prefixes", or the localized "a an the" when absent.
QString sortPrefixesString();
// Stores the setting and rebuilds the prefixes and the cache. Names cached by the
// library items are dropped by their owners (invalidateSortNameRecursively).
void setSortPrefixesString(const QString& prefixes);

// ZRSortStrings of the two sort strings; for the same sort string, of the two
// strings themselves. The context is ignored.
int ZRSortStringsViaSortStrings(const QString& a, const QString& b, void* context = nullptr);
