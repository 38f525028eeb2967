#pragma once

#include <QtGlobal>

#include <memory>

class ZRMovieSource;

// One entry of a movie's edit list: a stretch of a source file, both times in the
// movie's time scale and measured from the file's start.
struct ZRMovieSegment {
    std::shared_ptr<ZRMovieSource> source;
    qint64 sourceStart = 0;
    qint64 duration = 0;
};
