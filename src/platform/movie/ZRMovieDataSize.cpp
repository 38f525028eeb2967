/*
 * Adds up, stretch by stretch, the share of each local file that the movie uses. For a file of
 * 1000 bytes lasting 10 s, a stretch of 2.5 s adds 250 bytes, and two such stretches add 500.
 */
#include "platform/movie/ZRMovieDataSize.h"

#include "platform/movie/ZRMovieSource.h"
#include "platform/movie/ZRPlatformMovie.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

qint64 ZRMovieDataSize(const ZRPlatformMovie& movie)
{
    const qint32 scale = movie.timeScale();
    QHash<const ZRMovieSource*, qint64> fileSizes;
    double total = 0;
    for (const ZRMovieSegment& segment : movie.segments()) {
        const ZRMovieSource* source = segment.source.get();
        if (!source || source->isURL())
            continue;
        // A file used by several stretches is asked for its size once.
        auto size = fileSizes.constFind(source);
        if (size == fileSizes.constEnd())
            size = fileSizes.insert(source, QFileInfo(source->location()).size());
        const double fileSeconds
            = source->naturalTimeScale() > 0 ? double(source->duration()) / source->naturalTimeScale() : 0.0;
        const double segmentSeconds = scale > 0 ? double(segment.duration) / scale : 0.0;
        // A still image counts whole however long it is shown. For other files the share is capped
        // at 1.
        if (fileSeconds <= 0 || source->isStillImage())
            total += double(*size);
        else
            total += double(*size) * std::min(1.0, segmentSeconds / fileSeconds);
    }
    return qint64(total);
}
