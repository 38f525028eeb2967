#pragma once

#include "platform/values/ZRValue.h"

// The application icon's badges for the movies of the Downloads and Conversions
// storages: the active movies (actually downloading or converting) above, the
// waiting ones below, and the overall fraction done. A movie in both storages
// counts once. When more movies passed through the storages since they were last
// empty (the long-term number) than are left, those that left count as done.
struct ZRTransferBadge {
    int topCount = 0;
    int bottomCount = 0;
    double fraction = -1.0; // -1: no bar

    static ZRTransferBadge forMovies(const ZRArray& downloads, const ZRArray& conversions, qint64 longTermNumber);
    // Draws it on the application icon and the launcher entry (only when it changed).
    void show() const;
};
