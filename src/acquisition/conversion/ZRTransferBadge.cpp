/*
 * Counts each distinct movie of the two lists once, as active or waiting, and turns the sum of the
 * active movies' completion into one fraction that show() hands to the application image.
 */
#include "acquisition/conversion/ZRTransferBadge.h"

#include "foundation/gui/ZRApplicationExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"

#include <QSet>

ZRTransferBadge ZRTransferBadge::forMovies(const ZRArray& downloads, const ZRArray& conversions, qint64 longTermNumber)
{
    ZRTransferBadge badge;
    if (downloads.isEmpty() && conversions.isEmpty())
        return badge;
    QSet<const void*> gathered;
    qint64 movies = 0;
    int active = 0;
    double doneOfActive = 0;
    for (const ZRArray& list : { downloads, conversions }) {
        for (const ZRValue& value : list) {
            const auto item = value.objectAs<ZRMovieRepresentationPrototype>();
            const auto movie = item ? item->unproxiedMovie() : nullptr;
            // Compares the unproxied movie's address, so two list entries that lead to the same
            // movie add one to the counts.
            if (!movie || gathered.contains(movie.get()))
                continue;
            gathered.insert(movie.get());
            ++movies;
            if (movie->isCurrentlyDownloading() || movie->isCurrentlyConverting()) {
                ++active;
                doneOfActive += movie->completionFraction();
            }
        }
    }
    badge.topCount = active;
    badge.bottomCount = int(movies - active);
    // With 5 long-term, 3 movies left and two of them active at 0.5, this gives (1.0 + 2) / 5 =
    // 0.6; the waiting movie adds nothing.
    if (longTermNumber > movies)
        badge.fraction = (doneOfActive + double(longTermNumber - movies)) / double(longTermNumber);
    else
        badge.fraction = movies > 0 ? doneOfActive / double(movies) : -1.0;
    return badge;
}

void ZRTransferBadge::show() const { updateApplicationImageWithTopCount(topCount, bottomCount, fraction, false); }
