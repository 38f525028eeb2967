/*
 * Gives an online search result its poster without blocking the caller. A request tries the poster
 * the result already holds, then the cache shared by all results, and last starts a background
 * load and returns the still null image. The answer arrives in storePosterImage, which fills both
 * places and has the main controller update the preview.
 */
#include "library/movies/ZRMovieRepresentationOnlineStub.h"

#include "app/ZRMainController.h"
#include "foundation/images/ZRBackgroundImageLoader.h"
#include "library/items/ZRLibraryContainerIcons.h"
#include "library/movies/ZRMovieUserSettings.h"

std::shared_ptr<ZRMovieRepresentationOnlineStub> ZRMovieRepresentationOnlineStub::initWithURL(
    const QUrl& url, bool download)
{
    // The object must belong to a shared_ptr before initialise runs, because initialise calls
    // shared_from_this. The private constructor rules out make_shared.
    std::shared_ptr<ZRMovieRepresentationOnlineStub> stub(new ZRMovieRepresentationOnlineStub);
    stub->initialise(url, download);
    return stub;
}

QImage ZRMovieRepresentationOnlineStub::icon()
{
    static const QImage icon = ZRLibraryContainerIcons::namedImage(QStringLiteral("ZRDownloadCandidateSmall"));
    return icon;
}

QHash<QString, QImage>& ZRMovieRepresentationOnlineStub::posterImageCache()
{
    static QHash<QString, QImage> cache;
    return cache;
}

void ZRMovieRepresentationOnlineStub::clearPosterImageCache() { posterImageCache().clear(); }

QImage ZRMovieRepresentationOnlineStub::posterImageInstanceOnly(bool, bool, bool, bool)
{
    // The caller's flags are ignored; the inherited method is asked only for what it already has.
    QImage poster = ZRMovieRepresentationOriginal::posterImageInstanceOnly(true, false, false, false);
    const QString address = userSettings().stringForKey(ZRMovieUserSettings::PosterImageURL);
    if (!poster.isNull() || address.isEmpty())
        return poster;
    const auto cached = posterImageCache().constFind(address);
    if (cached != posterImageCache().constEnd()) {
        setPosterImage(*cached, true);
        return ZRMovieRepresentationOriginal::posterImageInstanceOnly(true, false, false, false);
    }
    if (m_isPosterImageRequested)
        return poster;
    // Set before the address is checked, so a refused address or a failed load is not tried again
    // by this result.
    m_isPosterImageRequested = true;
    // Strict parsing turns a malformed address into an empty URL, whose empty scheme is refused
    // below just as "file" is.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return poster;
    if (ZRBackgroundImageLoader* loader = ZRBackgroundImageLoader::sharedLoader()) {
        const auto self = std::static_pointer_cast<ZRMovieRepresentationOnlineStub>(shared_from_this());
        // The callback holds the result weakly, so an answer for a result already gone is dropped.
        const std::weak_ptr<ZRMovieRepresentationOnlineStub> weak = self;
        loader->loadImageAtURL(url, ZRImageLoadReceiver(self), [weak](const QImage& image, const ZRImageLoadRequest& request) {
            if (const auto stub = weak.lock())
                stub->storePosterImage(image, request);
        });
    }
    return poster;
}

QImage ZRMovieRepresentationOnlineStub::cacheCircumventingPosterImageWithMaximumSizeApplied(bool, bool createIfNecessary)
{
    return posterImageInstanceOnly(false, createIfNecessary, false, false);
}

void ZRMovieRepresentationOnlineStub::storePosterImage(const QImage& image, const ZRImageLoadRequest&)
{
    // A null poster ends here, leaving the cache without an entry for the address.
    const QImage poster = setPosterImage(image, true);
    if (poster.isNull())
        return;
    posterImageCache().insert(userSettings().stringForKey(ZRMovieUserSettings::PosterImageURL), poster);
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->updateMovieRepresentationPreview(ZRValue(std::static_pointer_cast<ZRObject>(shared_from_this())), false);
}
