/*
 * Looks up movies one after another through the caller's steps and applies the first match of
 * each, counting the movies tagged.
 */
#include "metadata/autotag/ZRAutoTagBatch.h"

#include "metadata/autotag/ZRAutoTagLookup.h"
#include "platform/ZRLocalizedString.h"

int ZRAutoTagBatch::run(const ZRArray& movies, const Steps& steps)
{
    const int count = int(movies.count());
    int tagged = 0;
    for (int i = 0; i < count; ++i) {
        const ZRValue movie = movies.objectAtIndex(i);
        if (!steps.willLookUp(i + 1, count, movie))
            break;
        QString error;
        const ZRArray matches = steps.lookUp(movie, &error);
        if (!matches.isEmpty()) {
            ++tagged;
            steps.apply(movie, matches.firstObject().toDictionary());
        } else if (error == ZRAutoTagLookup::ConnectionFailedError && tagged == 0) {
            // Once a movie has been tagged, a failed connection costs just the movie at hand.
            break;
        }
    }
    return tagged;
}

QString ZRAutoTagBatch::status(int index, int count, const QString& name)
{
    // The name goes in last, so a "%1" within it is not replaced.
    return ZRLocalizedString("Processing movie %1 of %2: %3").arg(index).arg(count).arg(name);
}
