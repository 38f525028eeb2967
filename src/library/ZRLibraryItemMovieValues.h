#pragma once

#include "library/ZRLibraryItem.h"

#include <QString>

// Movie values that sorting and the container aggregates ask of library items but
// the item interface does not carry. The movie representations answer them; they
// are connected here by setLibraryItemMovieValueFunctions (see docs/sorting.md).
// Until then, and for every function left null, the answers are the neutral ones
// noted beside each function. Set them once before any sort or refresh runs.
struct ZRLibraryItemMovieValueFunctions {
    // The movie's URL as an absolute string (until set: the file URL of its path,
    // "" without a path, as for containers).
    QString (*URLString)(ZRLibraryItem& item) = nullptr;
    // The known duration without opening the movie, -1 when none is stored
    // (until set: the item's duration).
    double (*durationInstanceOnly)(ZRLibraryItem& item) = nullptr;
    // Whether the movie is still being downloaded or converted (until set: no).
    bool (*isDownloading)(ZRLibraryItem& item) = nullptr;
    bool (*isConverting)(ZRLibraryItem& item) = nullptr;
};
void setLibraryItemMovieValueFunctions(const ZRLibraryItemMovieValueFunctions& functions);

QString ZRLibraryItemURLString(ZRLibraryItem& item);
double ZRLibraryItemDurationInstanceOnly(ZRLibraryItem& item);
bool ZRLibraryItemIsDownloading(ZRLibraryItem& item);
bool ZRLibraryItemIsConverting(ZRLibraryItem& item);
