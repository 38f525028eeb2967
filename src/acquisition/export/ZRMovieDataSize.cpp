/*
 * Walks the edit list once, adding for each segment the part of its file's size that falls inside
 * the requested time.
 */
#include "acquisition/export/ZRMovieDataSize.h"

#include "platform/movie/ZRMovieSource.h"
#include "platform/movie/ZRPlatformMovie.h"

#include <QFileInfo>

#include <algorithm>

quint64 ZRMovieDataSize::of(const ZRPlatformMovie& movie, const std::optional<ZRMovieTimeRange>& range)
{
    const double scale = movie.timeScale();
    if (scale <= 0)
        return 0;
    double from = 0, to = movie.duration().seconds();
    if (range) {
        from = std::max(from, range->time.seconds());
        to = std::min(to, range->time.seconds() + range->duration.seconds());
    }
    double bytes = 0;
    double start = 0;
    for (const ZRMovieSegment& segment : movie.segments()) {
        // Segment durations count in the movie's time scale, source durations in the source's own,
        // so both become seconds before they are compared.
        const double length = double(segment.duration) / scale;
        const double overlap = std::min(to, start + length) - std::max(from, start);
        // Moves on before the checks below, so that a skipped segment still takes up its time.
        start += length;
        const auto& source = segment.source;
        if (overlap <= 0 || !source || source->isURL() || source->duration() <= 0 || source->naturalTimeScale() <= 0)
            continue;
        const double sourceSeconds = double(source->duration()) / source->naturalTimeScale();
        // An overlap of 10 seconds with a 40-second source adds a quarter of the file; the cap
        // keeps a longer overlap from adding more than the whole.
        bytes += double(QFileInfo(source->location()).size()) * std::min(1.0, overlap / sourceSeconds);
    }
    return quint64(bytes);
}
