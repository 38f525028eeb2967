#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// What the library already uses, offered while a tag name or value is typed: the
// names and value components of the tag census (allTagTypes: lower-case tag name
// -> ZRTagTypeEntry, whose "Values" are whole values that may hold several
// components). Reads the census as the last refresh left it; main thread only.
//
// Each keystroke asks anew, so the components of a tag are split and merged once
// per state of its "Values" record and kept; a keystroke filters them and sorts
// only what matches, and a keystroke that extends the last prefix filters the
// last answer, already sorted.
class ZRTagCompletion {
public:
    // The display names of the tags whose lower-case name begins with the prefix
    // in lower case (every name for an empty or null prefix), in ZRSortStrings
    // order.
    static QStringList tagNamesWithPrefix(const ZRDictionary& census, const QString& prefix);

    struct ValueOptions {
        // The separator index of "Auto-Tag Separator".
        int separatorIndex = 0;
        // "Auto-Auto-Complete": a completed component keeps the letters as typed
        // (the prefix followed by the rest of the component).
        bool keepTypedLetters = false;
    };
    // The value components of the tag (any spelling of its name) beginning with
    // the prefix ignoring case (all for an empty or null prefix), each lower-case
    // component once (its last spelling), in ZRSortStrings order. The movies'
    // own values of the tag come first (sorted among themselves), as far as a
    // movie's whole value equals a component.
    QStringList valuesForTag(const ZRDictionary& census, const QString& tag, const QString& prefix,
        const ZRArray& movies, const ValueOptions& options);

    // What a completion list offers for the prefix: none for a single completion
    // equal to the prefix (it would complete nothing), else the list.
    static QStringList offeredCompletions(const QStringList& completions, const QString& prefix);

private:
    // Components with their lower-case forms, index by index.
    struct Spellings {
        QStringList spellings;
        QStringList lowercase;
    };
    // A tag's components, made from one state of its "Values" record (kept alive
    // here, so that its identity cannot be taken by another record): all of them
    // unsorted, all of them sorted once asked for without a prefix, and the last
    // answer for a prefix (sorted).
    struct Components {
        ZRDictionary values;
        qsizetype valueCount = 0;
        int separatorIndex = 0;
        Spellings all;
        std::optional<Spellings> sorted;
        QString lastPrefix; // lower case; null: none yet
        Spellings last;
    };
    Components& componentsOf(const QString& lowercaseTag, const ZRDictionary& values, int separatorIndex);
    static const QStringList& matchPrefix(Components& components, const QString& lowercasePrefix);

    QHash<QString, Components> m_components;
};
