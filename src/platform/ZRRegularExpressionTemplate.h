#pragma once

#include <QRegularExpressionMatch>
#include <QString>

#include <optional>

// The template substitution of the original platform's regular expressions, which
// QRegularExpression does not offer: in the template, "$" followed by digits stands
// for that capture group (as many digits as the number of groups needs, so with up
// to nine groups "$12" is group 1 followed by "2"; a group that does not exist or
// did not take part reads as empty), a "$" without digits is itself, and a
// backslash quotes the next character (a trailing backslash vanishes).
//
// The captures are read from `string` at the match's ranges moved by `offset`, so a
// caller that replaces matches one after another can pass the partly replaced text
// and the distance its earlier replacements have moved the later text. Answers no
// value when a capture range falls outside `string` (the caller's offset is wrong).
std::optional<QString> ZRReplacementStringForMatch(const QRegularExpressionMatch& match, const QString& string,
    qsizetype offset, const QString& templateString);
