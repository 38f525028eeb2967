#pragma once

#include "platform/movie/ZRMovieTime.h"

// A stretch of movie time: where it starts and how long it lasts.
struct ZRMovieTimeRange {
    ZRMovieTime time;
    ZRMovieTime duration;

    static ZRMovieTimeRange make(ZRMovieTime time, ZRMovieTime duration) { return { time, duration }; }
    ZRMovieTime end() const; // in the start's scale (the duration's, for a start without scale)

    bool operator==(const ZRMovieTimeRange& other) const { return time == other.time && duration == other.duration; }

    // The framework's text form of a range: "<time>~<duration>", each in the form of
    // ZRMovieTime::toString, e.g. "0:00:00:01.00/600~0:00:00:02.00/600".
    QString toString() const;
    static std::optional<ZRMovieTimeRange> fromString(QStringView text);
};
