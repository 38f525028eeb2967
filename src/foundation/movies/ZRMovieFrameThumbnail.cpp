/*
 * Picks a representative frame of a movie file and provides it to the background image loader.
 * Each request opens the file anew, tries the preview time and then the start, and shrinks the
 * result if needed; failures end in a null image.
 */
#include "foundation/movies/ZRMovieFrameThumbnail.h"

#include "foundation/images/ZRBackgroundImageLoader.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "platform/movie/ZRPlatformMovie.h"

QImage ZRMovieFrameThumbnail(const QUrl& fileURL, const QSize& maximumSize, double maximumLoadTime)
{
    if (!fileURL.isLocalFile() || maximumSize.isEmpty())
        return {};
    // A movie of its own: the loader's thread never shares the movie pool's.
    ZRPlatformMovie movie;
    if (!movie.openFile(fileURL.toLocalFile(), maximumLoadTime) || !movie.hasVideo())
        return {};
    const ZRMovieTime duration = movie.duration();
    ZRMovieTime previewTime = movie.posterTime();
    // A movie of 6000 units at 600 per second is previewed at 600, one second in.
    if (previewTime.timeValue <= 0)
        previewTime = ZRMovieTime::make(duration.timeValue / 10, duration.timeScale);
    QImage image = movie.frameImageAtTime(previewTime);
    // The retry is pointless when time 0 was already tried.
    if (image.isNull() && previewTime.timeValue > 0)
        image = movie.frameImageAtTime(ZRMovieTime::make(0, duration.timeScale));
    if (image.isNull())
        return {};
    if (image.width() > maximumSize.width() || image.height() > maximumSize.height())
        image = image.scaled(maximumSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void ZRInstallMovieFrameThumbnailProvider()
{
    const double timeout = asynchronousLoadingTimeout();
    // The time-out is captured by value, so later requests keep using it until the provider is
    // installed again.
    ZRBackgroundImageLoader::setMovieFrameThumbnailProvider([timeout](const QUrl& url, const QSize& maximumSize) {
        return ZRMovieFrameThumbnail(url, maximumSize, timeout);
    });
}
