#pragma once

#include <QtGlobal>

class ZRPlatformMovie;

// The movie framework's data size of a movie: the bytes of media its edit list
// refers to. Each stretch counts its file's bytes in proportion to the part of the
// file's duration it takes (a file of unknown duration counts whole); stretches
// of remote movies count 0. So a trimmed movie answers less than its file.
qint64 ZRMovieDataSize(const ZRPlatformMovie& movie);
