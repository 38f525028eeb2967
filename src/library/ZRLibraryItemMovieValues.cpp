/*
 * Passes four questions about a library item to functions kept in process-wide atomics, and
 * answers from the item's own path or duration, or with false, where no function is set.
 */
#include "library/ZRLibraryItemMovieValues.h"

#include <QUrl>

#include <atomic>

namespace {
// Read from worker threads during a refresh, so each function sits in an atomic.
std::atomic<QString (*)(ZRLibraryItem&)> gURLString { nullptr };
std::atomic<double (*)(ZRLibraryItem&)> gDurationInstanceOnly { nullptr };
std::atomic<bool (*)(ZRLibraryItem&)> gIsDownloading { nullptr };
std::atomic<bool (*)(ZRLibraryItem&)> gIsConverting { nullptr };
} // namespace

void setLibraryItemMovieValueFunctions(const ZRLibraryItemMovieValueFunctions& functions)
{
    // The four pointers are stored one after another, not as a set, so a reader running meanwhile
    // could meet a mixture of old and new.
    gURLString = functions.URLString;
    gDurationInstanceOnly = functions.durationInstanceOnly;
    gIsDownloading = functions.isDownloading;
    gIsConverting = functions.isConverting;
}

QString ZRLibraryItemURLString(ZRLibraryItem& item)
{
    // Loaded once into a local, so the pointer tested is also the one called.
    auto function = gURLString.load(std::memory_order_acquire);
    if (function)
        return function(item);
    const QString path = item.path();
    return path.isEmpty() ? QString(QLatin1String("")) : QUrl::fromLocalFile(path).toString();
}

double ZRLibraryItemDurationInstanceOnly(ZRLibraryItem& item)
{
    auto function = gDurationInstanceOnly.load(std::memory_order_acquire);
    return function ? function(item) : item.duration();
}

bool ZRLibraryItemIsDownloading(ZRLibraryItem& item)
{
    auto function = gIsDownloading.load(std::memory_order_acquire);
    return function && function(item);
}

bool ZRLibraryItemIsConverting(ZRLibraryItem& item)
{
    auto function = gIsConverting.load(std::memory_order_acquire);
    return function && function(item);
}
