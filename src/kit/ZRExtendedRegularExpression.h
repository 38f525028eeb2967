#pragma once

#include <QRegularExpression>
#include <QString>

// Replacement with the case conversions of text editors on top of the ordinary
// template rules ($0 to $9, a backslash quoting the next character): \l and \u
// change the case of the next character, \L and \U of everything up to the next
// escape, and \E ends a conversion. The batch rename builds names with it.
//
// Every match of `expression` in `string` is replaced; a match whose replacement
// cannot be built is deleted (logged). Templates are parsed once and cached.
QString stringByReplacingMatchesInString(const QRegularExpression& expression, const QString& string,
    const QString& extendedTemplate);

// Empties the template cache (the info editor does so when it is confirmed or
// cancelled).
void ZRClearExtendedRegularExpressionCache();
