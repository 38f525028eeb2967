#pragma once

#include "platform/movie/ZRMovieTimeRange.h"

#include <QtGlobal>

#include <optional>

class ZRPlatformMovie;

// How many bytes of media a movie (or a stretch of it) holds: each stretch of its
// edit list counts its share of its file's size, by time. Files read over the
// network count nothing.
class ZRMovieDataSize {
public:
    static quint64 of(const ZRPlatformMovie& movie, const std::optional<ZRMovieTimeRange>& range = std::nullopt);
};
