#pragma once

// The text operations of the string extension: plain text from HTML, shortening,
// markers of scraped web pages, splitting, the symbols of the interface, star
// ratings, localized numbers, the value lists in which a tag holds several
// values, digests for signing web requests, and percent-escaping. Each takes the
// text it works on first. A null QString stands for "no text" where the
// operation can answer none.

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <functional>

// Cleanup and shortening ---------------------------------------------------------

// The text content of the HTML (parsed without network access), trimmed; null
// when it cannot be parsed.
QString stringByTidyingHTML(const QString& html);
// Whole words up to the maximum, then " …"; a single long word is cut: "Unbel…".
QString ellipsedStringWithMaximumLength(const QString& text, qsizetype maximumLength);
using ZRCharacterSet = std::function<bool(QChar)>;
bool ZRIsWhitespaceOrNewline(QChar character);
QString stringByRemovingCharactersInSet(const QString& text, const ZRCharacterSet& set);
QString stringByRemovingWhitespaceAndNewlineCharacters(const QString& text);
// The UTF-16 units in reverse order.
QString invertedString(const QString& text);

// Substrings between markers (literal, case-sensitive search) --------------------
// When the marker is missing: a copy of the text with the flag, else null.

QString substringBeforeSuffix(const QString& text, const QString& suffix, bool searchBackwards, bool returnSelfIfNotFound);
QString substringBeforeSuffix(const QString& text, const QString& suffix, bool returnSelfIfNotFound);
QString substringAfterPrefix(const QString& text, const QString& prefix, bool searchBackwards, bool returnSelfIfNotFound);
QString substringAfterPrefix(const QString& text, const QString& prefix, bool returnSelfIfNotFound);
QString substringBetweenPrefix(const QString& text, const QString& prefix, const QString& suffix, bool returnSelfIfNotFound);

// Splitting -------------------------------------------------------------------
// Empty lists stand for "none".

// The lines, trimmed of spaces and tabs, blank ones left out.
QStringList componentsSeparatedByNewlines(const QString& text);
QStringList componentsSeparatedByWhitespaceAndNewlines(const QString& text);

// A progress text of the form "... %d of %d: %@": the two numbers and the name
// in their places.
QString stringWithIndexCountAndName(const QString& format, qsizetype index, qsizetype count, const QString& name);

// Symbols -----------------------------------------------------------------------

// A new UUID, upper case, 8-4-4-4-12 hexadecimal digits.
QString newUUIDString();
QString ellipsisString();                  // …
QString checkMarkString();                 // ✓
QString rightTriangleArrowString();        // ▸
QString spacedRightTriangleArrowString();  // " ▸ "
QString bulletString();                    // •
QString spacedBulletString();              // "• "
QString spacedMidDotString();              // " ‧ "
QString spacedDashString();                // " — "

// Ratings -----------------------------------------------------------------------

// The on symbol for positions below the number, the off symbol for the rest of the
// length; without an off symbol (null) the text ends after the on symbols.
QString stringWithNumber(int number, const QString& onSymbol, const QString& offSymbol, int length);
QString stringWithNumberOfStars(int number, const QString& offSymbol);
QString stringWithNumberOfStars(int number);

// Numbers -----------------------------------------------------------------------

// Fixed-point in the user's locale; with trim, zeros after the locale's decimal
// separator are removed from the end, and then the separator.
QString stringWithFloat(double value, int numberOfDecimals, bool trim = true);

// Tag value lists ---------------------------------------------------------------

// "; " for display, ";" for storage (the index is not used).
QString seperatorStringWithIndex(int index, bool description);
// Both lists' values, values differing in case merged (the later spelling wins),
// sorted and joined with "; ".
QString stringByAppendingComponentsString(const QString& list, const QString& otherList, int separatorIndex);
// The list's values without the other list's (compared ignoring case).
QString stringByDeletingComponentsString(const QString& list, const QString& otherList, int separatorIndex);
// The library's sort strings of titles order the values once the library model
// sets this; until then the values themselves are compared.
using ZRSortStringFunction = std::function<QString(const QString& title)>;
void setTagValueSortStringFunction(ZRSortStringFunction function);

// Digests -----------------------------------------------------------------------

// The HMAC of the text's UTF-8 under the key's UTF-8, its first length bytes in
// Base64 with padding.
QString base64EncodedDigestStringWithAlgorithm(const QString& text, QCryptographicHash::Algorithm algorithm,
    int length, const QString& key);
QString hmacSHA1StringWithKey(const QString& text, const QString& key);
QString hmacSHA256StringWithKey(const QString& text, const QString& key);

// Percent-escaping (UTF-8, upper-case hexadecimal) -------------------------------

// Leaves letters, digits and - _ . ! ~ * ( ) ; / ? : = + $ , as they are.
QString amazonEscapedString(const QString& text);
// Leaves only letters, digits and - _ . ~ (as OAuth 1.0 signing requires).
QString vimeoEscapedString(const QString& text);
// Undoes escapes as UTF-8, else ISO Latin-1, else ASCII; "+" reads as a space.
QString stringByReplacingPercentEscapesIfNecessary(const QString& text);

// Puts the text on the clipboard as plain text (the application's only; the helper
// tools have no clipboard).
void copyToPasteboard(const QString& text);
