#pragma once

#include "library/items/ZRLibraryItem.h"
#include "platform/values/ZRValue.h"

#include <QRectF>
#include <QString>

#include <functional>

// What the search asks of movies and of the sort beyond the item interface.
// The movie classes and the sort comparators answer these; until they are
// connected (ZRSetSearchHooks, once at start-up), each hook answers the least
// the search can work with, as noted beside it. Hooks are only called on the
// main thread, like the search itself.
struct ZRSearchHooks {
    // The movie's readable location (default: its path).
    std::function<QString(ZRLibraryItem& movie)> readableLocation;
    // The web page the movie came from, the "Original URL" of its settings (default: none).
    std::function<QString(ZRLibraryItem& movie)> originalURLString;
    // The application chosen to play the movie, "Application Path" (default: none).
    std::function<QString(ZRLibraryItem& movie)> applicationPath;
    // The movie's tag entries, lower-case name -> {"Tag", "Value"} (default: none).
    std::function<ZRDictionary(ZRLibraryItem& movie)> tags;
    // The movie's URL string, compared by the duplicate kind "location" and used
    // to find online results already in the library (default: ZRLibraryItemURLString).
    std::function<QString(ZRLibraryItem& movie)> urlString;
    // The "Visible Area" of the movie's settings as fractions {x, y, w, h}
    // (default: the whole picture, 0, 0, 1, 1).
    std::function<QRectF(ZRLibraryItem& movie)> visibleArea;
    // A new search-result proxy of an original (default: the original itself).
    std::function<ZRValue(const ZRValue& original)> searchResultProxy;
    // ZRSortLibraryItems with the context (criterion, descending), in place
    // (default: that sort; tests watch it here).
    std::function<void(ZRArray& items, const QString& criterion, bool descending)> sortLibraryItems;
    // ZRSortLibraryItemsByDate without context, in place (default: that sort).
    std::function<void(ZRArray& items)> sortLibraryItemsByDate;
};

// Replaces the hooks; hooks left empty keep their defaults.
void ZRSetSearchHooks(const ZRSearchHooks& hooks);
// The hooks in force, every one of them set.
const ZRSearchHooks& ZRCurrentSearchHooks();
