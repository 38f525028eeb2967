#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QString>

#include <vector>

// Gathers the library-wide tag census (the entries of ZRTagTypeEntry) over the
// tags of every movie of a refresh. The counts and spellings are kept in hashes
// while the movies are read and entered as records once at the end: one hash
// look-up per tag of a movie instead of several record operations and a
// lower-casing of its value.
class ZRTagTypeCensus {
public:
    // The tags of one movie (lower-case tag name -> tag entry).
    void addTags(const ZRDictionary& tags);
    // The tags of many movies in their order, counted on up to the number of
    // threads (a share of at least a few thousand movies each): each thread counts
    // a consecutive share, and the shares are joined in order, so the counts and
    // spellings are those of one pass in that order. The records are only read.
    void addTagsOfMovies(const std::vector<ZRDictionary>& tagsOfMovies, int threads);
    // Enters an entry for every tag met (allTagTypes is empty before).
    void enterInto(ZRDictionary& allTagTypes) const;

private:
    // The counts of a share that follows these join them.
    void join(const ZRTagTypeCensus& later);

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
