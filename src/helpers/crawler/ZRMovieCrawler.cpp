/*
 * Turns the text of one location into a reply record: the movie is opened, its duration read and,
 * if it has video, one frame drawn and packed as TIFF. replyForLocation drives the other methods
 * in that order and stops after a failed opening, so a reply holds either an error or a duration.
 * Between calls only the preview fraction is kept, so one object can serve a whole batch.
 */
#include "ZRMovieCrawler.h"

#include "foundation/movies/ZRCrawlerProtocol.h"
#include "foundation/movies/ZRMovieSequencing.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "platform/movie/ZRPlatformMovie.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QUrl>

namespace {
constexpr int kLZWCompression = 1; // the TIFF writer's compression code

std::shared_ptr<ZRPlatformMovie> openPath(const QString& path)
{
    // openLocation passes plain paths that are already absolute; this refuses a "file:" URL whose
    // local part is relative, which would otherwise depend on the working directory.
    if (!QDir::isAbsolutePath(path))
        return nullptr;
    return ZRMovieSequencing::retainedMovieWithPath(path, true, true);
}
} // namespace

ZRMovieCrawler::ZRMovieCrawler(float previewImageRelativeTime)
    : m_previewImageRelativeTime(previewImageRelativeTime)
{
}

std::shared_ptr<ZRPlatformMovie> ZRMovieCrawler::openLocation(const QString& location, bool* formsURL)
{
    *formsURL = true;
    // Paths are taken before URL parsing: without a scheme they would count as relative URLs below
    // and be refused, and a "%" or "#" in a name would be read as URL syntax.
    if (location.startsWith(QLatin1Char('/')))
        return openPath(location);
    const QUrl url(location, QUrl::StrictMode);
    // Text such as "movie.avi" parses but has no scheme, so *formsURL stays true and the reply
    // carries the movie error, not the URL error.
    if (!url.isValid() || url.isRelative()) {
        *formsURL = url.isValid();
        return nullptr;
    }
    if (url.isLocalFile())
        return openPath(url.toLocalFile());
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return nullptr;
    auto movie = std::make_shared<ZRPlatformMovie>();
    if (!movie->openURL(url, asynchronousLoadingTimeout()))
        return nullptr;
    return movie;
}

ZRDictionary ZRMovieCrawler::replyForLocation(const QString& location, const QString& uniqueID) const
{
    ZRDictionary reply { { ZRCrawlerProtocol::kIDKey, uniqueID } };
    bool formsURL = true;
    const std::shared_ptr<ZRPlatformMovie> movie = openLocation(location, &formsURL);
    if (!movie) {
        reply.setObject(
            formsURL ? ZRCrawlerProtocol::kMovieError : ZRCrawlerProtocol::kURLError, ZRCrawlerProtocol::kErrorKey);
        return reply;
    }
    reply.setInteger(durationSeconds(*movie), ZRCrawlerProtocol::kDurationKey);
    if (movie->hasVideo()) {
        const QByteArray tiff = tiffData(previewImage(*movie));
        // A movie without a usable picture still gets a normal reply; only the image key is left
        // out.
        if (!tiff.isEmpty())
            reply.setObject(tiff, ZRCrawlerProtocol::kPreviewImageKey);
    }
    return reply;
}

qint64 ZRMovieCrawler::durationSeconds(const ZRPlatformMovie& movie)
{
    const ZRMovieTime duration = movie.duration();
    // The scale test also guards the division below, which drops the fraction: 1499 at scale 600
    // gives 2 seconds.
    if (duration.isIndefinite() || duration.timeScale <= 0)
        return 0;
    return duration.timeValue / duration.timeScale;
}

ZRMovieTime ZRMovieCrawler::previewTime(const ZRMovieTime& duration, float previewImageRelativeTime)
{
    // With a duration of 6000 at scale 600 and a fraction of 0.25 this gives 1500, the frame at
    // 2.5 seconds. An indefinite duration counts as 0, the first frame.
    const float value = float(duration.isIndefinite() ? 0 : duration.timeValue) * previewImageRelativeTime;
    return ZRMovieTime::make(qint64(value), duration.timeScale);
}

QImage ZRMovieCrawler::previewImage(ZRPlatformMovie& movie) const
{
    // The movie layer opens movies completely, so the frame at the preview time can
    // be asked for at once; no loading by playing is needed.
    QImage image = movie.frameImageAtTime(previewTime(movie.duration(), m_previewImageRelativeTime));
    if (image.isNull())
        image = movie.frameImageAtTime(ZRMovieTime::make(0, movie.timeScale()));
    if (image.isNull())
        image = movie.posterImage();
    return image;
}

QByteArray ZRMovieCrawler::tiffData(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(kLZWCompression);
    if (!writer.write(image))
        return {};
    return data;
}
