#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringView>

#include <functional>

// The pattern language of batch renaming: text with placeholders that insert a
// movie's tag values.
//
// A placeholder runs from "<?meta:" (in any letter case) to the first "?>" after
// it. Its content is an optional prefix literal <"..."> at its start, an optional
// suffix literal <"..."> at its end and, between them, alternatives separated by
// "|": a literal in double quotes, or a tag name. The first alternative that gives
// a value wins (a literal always does, a tag name when the movie has the tag), and
// the placeholder becomes prefix + value + suffix; without a value it is removed,
// literals included. After each replacement the search starts again at the
// beginning, so a value may itself hold placeholders.
//
// An expansion is bounded: at most 100 replacements, and no replacement that would
// grow the text past 4,096 characters. A value that holds its own placeholder would
// otherwise expand without end. At the bound, as at a placeholder without "?>", the
// rest of the text stays as written (logged once through ZRDebugLog).
class ZRRenamePattern {
public:
    static constexpr int kMaximumReplacements = 100;
    static constexpr qsizetype kMaximumLength = 4096;

    // The value of the tag with this lower-case name; a null string when the movie
    // has no such tag.
    using TagValueLookup = std::function<QString(const QString& lowercaseTagName)>;

    ZRRenamePattern() = delete;

    // The pattern with its placeholders replaced. When anything was replaced, runs
    // of spaces shrink to one space (a removed placeholder leaves none doubled).
    static QString expandedPattern(const QString& pattern, const TagValueLookup& valueForTag);
    // The same with the values of a tag dictionary (lower-case name -> entry).
    static QString expandedPattern(const QString& pattern, const ZRDictionary& tags);

    // Whether the text holds the start of a placeholder.
    static bool containsPlaceholder(const QString& text);

private:
    struct Placeholder {
        QString prefix;
        QString suffix;
        QString alternatives;
    };
    static Placeholder parsedContent(QStringView content);
    // The chosen value, or a null string when no alternative gives one.
    static QString chosenValue(const QString& alternatives, const TagValueLookup& valueForTag);
    static QString withSingleSpaces(const QString& text);
};
