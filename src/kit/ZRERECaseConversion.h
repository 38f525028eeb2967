#pragma once

#include <QList>
#include <QString>

#include <optional>

// One case-conversion escape of an extended replacement template: \l, \L, \u, \U
// or \E, with the place of its two characters in the template as written.
struct ZRERECaseConversion {
    enum Type { LowerFirst = 0, LowerAll = 1, UpperFirst = 2, UpperAll = 3, End = 4 };

    int type = End;
    qsizetype location = 0;
    qsizetype length = 2;

    // The escapes of a template in order. An escape counts when it follows the start
    // or a character other than a backslash, with any number of escaped backslashes
    // in between; an escape right after another escape is not one. Empty for a text
    // shorter than two characters or without a backslash; no value when the escape
    // detector cannot be compiled.
    static std::optional<QList<ZRERECaseConversion>> caseConversionsInString(const QString& templateString);

    bool operator==(const ZRERECaseConversion&) const = default;
};
