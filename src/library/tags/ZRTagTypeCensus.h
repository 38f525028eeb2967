#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QString>

// Gathers the library-wide tag census (the entries of ZRTagTypeEntry) over the
// tags of every movie of a refresh. The counts and spellings are kept in hashes
// while the movies are read and entered as records once at the end: one hash
// look-up per tag of a movie instead of several record operations and a
// lower-casing of its value.
class ZRTagTypeCensus {
public:
    // The tags of one movie (lower-case tag name -> tag entry).
    void addTags(const ZRDictionary& tags);
    // Enters an entry for every tag met (allTagTypes is empty before).
    void enterInto(ZRDictionary& allTagTypes) const;

private:
    struct TagType {
        QString name; // as spelled by the first movie met
        qint64 counter = 0;
        // Each distinct spelling of a value, with the number of the last time met:
        // the last spelling of each lower-case value wins.
        QHash<QString, qint64> lastMetSpellings;
    };
    QHash<QString, TagType> m_types;
    qint64 m_valuesMet = 0;
};
