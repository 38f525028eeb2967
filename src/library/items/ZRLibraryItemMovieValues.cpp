/*
 * Answers four movie questions for a library item in a fixed order: a function that was set comes
 * first, then the movie itself if the item is one, then a neutral answer. The functions are shared
 * by all callers through atomics, which are stored on setting and loaded afresh on each question.
 */
#include "library/items/ZRLibraryItemMovieValues.h"

#include "library/movies/ZRMovieRepresentationPrototype.h"

#include <QUrl>

#include <atomic>

namespace {
// Read from worker threads during a refresh, so each function sits in an atomic.
std::atomic<QString (*)(ZRLibraryItem&)> gURLString { nullptr };
std::atomic<double (*)(ZRLibraryItem&)> gDurationInstanceOnly { nullptr };
std::atomic<bool (*)(ZRLibraryItem&)> gIsDownloading { nullptr };
std::atomic<bool (*)(ZRLibraryItem&)> gIsConverting { nullptr };

ZRMovieRepresentationPrototype* asMovie(ZRLibraryItem& item)
{
    return dynamic_cast<ZRMovieRepresentationPrototype*>(&item);
}
} // namespace

void setLibraryItemMovieValueFunctions(const ZRLibraryItemMovieValueFunctions& functions)
{
    // Each assignment is a sequentially consistent store, which the acquire loads below pair with.
    // The four are stored one after another, not as a unit, and a null function brings the default
    // answer back.
    gURLString = functions.URLString;
    gDurationInstanceOnly = functions.durationInstanceOnly;
    gIsDownloading = functions.isDownloading;
    gIsConverting = functions.isConverting;
}

QString ZRLibraryItemURLString(ZRLibraryItem& item)
{
    if (auto function = gURLString.load(std::memory_order_acquire))
        return function(item);
    if (auto* movie = asMovie(item))
        return movie->URLString();
    const QString path = item.path();
    return path.isEmpty() ? QString(QLatin1String("")) : QUrl::fromLocalFile(path).toString();
}

double ZRLibraryItemDurationInstanceOnly(ZRLibraryItem& item)
{
    // A movie answers its known duration without opening it.
    if (auto function = gDurationInstanceOnly.load(std::memory_order_acquire))
        return function(item);
    if (auto* movie = asMovie(item))
        return movie->durationInstanceOnly(true);
    return item.duration();
}

bool ZRLibraryItemIsDownloading(ZRLibraryItem& item)
{
    if (auto function = gIsDownloading.load(std::memory_order_acquire))
        return function(item);
    auto* movie = asMovie(item);
    return movie && movie->isDownloading();
}

bool ZRLibraryItemIsConverting(ZRLibraryItem& item)
{
    if (auto function = gIsConverting.load(std::memory_order_acquire))
        return function(item);
    auto* movie = asMovie(item);
    return movie && movie->isConverting();
}
