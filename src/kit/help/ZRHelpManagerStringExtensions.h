#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <functional>

// The text operations of the help viewer.

// The text after the first occurrence of the prefix and before the first
// occurrence of the suffix that follows it, both searched ignoring case. An empty
// prefix starts at the beginning, an empty suffix runs to the end; a prefix or
// suffix that is not found answers a null string.
QString helpManagerContentBetweenPrefix(const QString& text, const QString& prefix, const QString& suffix);

// The text itself when it holds none of the characters; otherwise its pieces
// between such characters, each trimmed of white space, empty ones dropped,
// joined with single blanks.
QString helpManagerAnchorSortStringByIgnoringCharactersFromSet(
    const QString& text, const std::function<bool(QChar)>& characterSet);

// A value as an alert shows it: "(No Value)" (localized) for none, "Yes" and "No"
// for booleans, otherwise the value's own text.
QString helpManagerDescriptionOrValue(const ZRValue& value);

// Compares runs of digits by their value and everything else by UTF-16 code
// unit, as the numeric comparison of the page order wants. Answers -1, 0 or +1.
int helpManagerCompareNumerically(const QString& a, const QString& b);

// Each word's first letter upper case and the rest lower case; anything but
// letters, digits and apostrophes ("=" too) separates words.
QString helpManagerCapitalizedString(const QString& text);

// Unicode punctuation (every P category).
bool helpManagerIsPunctuation(QChar character);
