#pragma once

#include "platform/movie/ZRMovieTime.h"
#include "platform/values/ZRValue.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class ZRPlatformMovie;

// What movracrawler learns of one movie: its duration and a preview frame, as the
// reply record of the crawler connection (ZRCrawlerProtocol).
class ZRMovieCrawler {
public:
    // The fraction of the duration at which the preview frame is taken.
    explicit ZRMovieCrawler(float previewImageRelativeTime);

    // The reply for a location: a path beginning with "/" or URL text. A path or a
    // "file:" URL opens through the movie-file services (sequence packages
    // accepted), an http or https URL through the movie layer; any other scheme
    // answers "Error" = "Movie", text that is no strict URL "Error" = "URL".
    ZRDictionary replyForLocation(const QString& location, const QString& uniqueID) const;

    // The movie of a location, or null; *formsURL false when the text forms no URL.
    static std::shared_ptr<ZRPlatformMovie> openLocation(const QString& location, bool* formsURL);
    // Whole seconds of the duration, 0 for an indefinite one.
    static qint64 durationSeconds(const ZRPlatformMovie& movie);
    // The preview time: the duration's value times the fraction, both in single
    // precision, truncated, at the movie's time scale.
    static ZRMovieTime previewTime(const ZRMovieTime& duration, float previewImageRelativeTime);
    // The frame at the preview time, else at 0, else the poster frame; null
    // when the movie shows no picture.
    QImage previewImage(ZRPlatformMovie& movie) const;
    // TIFF data (LZW) of the image; empty when it cannot be written.
    static QByteArray tiffData(const QImage& image);

private:
    float m_previewImageRelativeTime;
};
