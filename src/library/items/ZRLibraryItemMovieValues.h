#pragma once

#include "library/items/ZRLibraryItem.h"

#include <QString>

// Movie values that sorting and the container aggregates ask of library items but
// the item interface does not carry. The movie representations answer them
// (ZRMovieRepresentationPrototype); other items answer neutrally. Test movies and
// later movie kinds replace them with setLibraryItemMovieValueFunctions, once,
// before any sort or refresh runs; a function left null keeps the answer noted
// beside it. See docs/sorting.md.
struct ZRLibraryItemMovieValueFunctions {
    // The movie's URL as an absolute string (default: the movie's URLString; for
    // other items the file URL of their path, "" without a path, as for containers).
    QString (*URLString)(ZRLibraryItem& item) = nullptr;
    // The known duration without opening the movie, -1 when none is stored
    // (default: the movie's own durationInstanceOnly; the item's duration otherwise).
    double (*durationInstanceOnly)(ZRLibraryItem& item) = nullptr;
    // Whether the movie is still being downloaded or converted (default: the
    // movie's isDownloading and isConverting; no for other items).
    bool (*isDownloading)(ZRLibraryItem& item) = nullptr;
    bool (*isConverting)(ZRLibraryItem& item) = nullptr;
};
void setLibraryItemMovieValueFunctions(const ZRLibraryItemMovieValueFunctions& functions);

QString ZRLibraryItemURLString(ZRLibraryItem& item);
double ZRLibraryItemDurationInstanceOnly(ZRLibraryItem& item);
bool ZRLibraryItemIsDownloading(ZRLibraryItem& item);
bool ZRLibraryItemIsConverting(ZRLibraryItem& item);
