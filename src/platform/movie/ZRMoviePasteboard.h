#pragma once

#include "platform/movie/ZRMovieTimeRange.h"

#include <QString>

#include <memory>

class QMimeData;
class ZRPlatformMovie;

// Movies on the clipboard. A copied stretch of a movie travels as the files it is
// cut from with exact times, in our own type, and as those files' URLs
// ("text/uri-list") for other applications. Reading takes our own type, else the
// first local file among the URLs that opens as a movie.
//
// The clipboard is outside input: our type is a property list read with the
// property-list reader's limits, its locations are opened through the movie layer
// (its protocol and format whitelists), and only http and https URLs are opened as
// URLs; the URL list gives local files only.
class ZRMoviePasteboard {
public:
    // Our own type: an XML property list {"Time Scale": integer, "Segments": [{"Path"
    // or "URL": text, "Start": time value, "Duration": time value}, ...]}, the times
    // in the time scale and measured from each file's start.
    static const QString movieSegmentsMimeType;
    // The most stretches a clipboard movie is made of.
    static constexpr int maximumSegmentCount = 10000;

    // The range of the movie (clipped to it) for the clipboard, or null when it
    // holds nothing.
    static QMimeData* mimeDataForRange(const ZRPlatformMovie& movie, const ZRMovieTimeRange& range);
    // A new editable movie of what the clipboard holds, or null with the reason.
    static std::unique_ptr<ZRPlatformMovie> movieFromMimeData(const QMimeData* data, QString* error = nullptr);
};
