#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <functional>

// The batch auto-tag of several movies: each movie in turn is looked up and given
// its first match. The caller gives the steps (the controller: the progress
// sheet, the product search and the direct application of a match).
class ZRAutoTagBatch {
public:
    ZRAutoTagBatch() = delete;

    struct Steps {
        // Movie `index` of `count` (from 1) comes next; false when the user
        // cancelled, which ends the batch before its lookup.
        std::function<bool(int index, int count, const ZRValue& movie)> willLookUp;
        std::function<ZRArray(const ZRValue& movie, QString* error)> lookUp;
        std::function<void(const ZRValue& movie, const ZRDictionary& match)> apply;
    };

    // Runs through the movies and answers how many got a match. A movie without
    // match is passed over, but a failed connection before any movie was tagged
    // ends the batch.
    static int run(const ZRArray& movies, const Steps& steps);

    // "Processing movie 2 of 5: <name>"
    static QString status(int index, int count, const QString& name);
    // The progress bar's value (0 to 100) while movie `index` of `count` is processed.
    static int progress(int index, int count) { return count > 0 ? 100 * index / count : 0; }
};
