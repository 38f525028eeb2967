// The movie images: every movie's cover and poster, kept as files in the library
// settings folder (named by the movie's unique library ID), cached in the original
// and loaded in the background through the movie-image loader. Proxies forward
// everything to their original.

#include "app/ZRMainController.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/images/ZRImageAnalysis.h"
#include "foundation/images/ZRImageExtensions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRURLExtensions.h"
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"
#include "library/movies/ZRMovieRepresentationImageSupport.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>

#include <cmath>

using Settings = ZRMovieUserSettings;

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

const QString kJPEGExtension = QStringLiteral(".jpg");
const QString kTIFFExtension = QStringLiteral(".tiff");
// How long a new poster waits for its movie to load, and how often it looks.
constexpr int kMovieLoadWaitMilliseconds = 10 * 1000;
constexpr int kMovieLoadCheckMilliseconds = 50;
// Delays of the movie's own delayed requests (seconds).
constexpr double kUncacheDelay = 5.0;
constexpr double kCrawlingDelay = 5.0;
constexpr double kContinueCrawlingDelay = 0.1;

// The target of the movies' delayed requests (movies are no QObjects); each request
// is keyed by its name and the movie's address and holds the movie weakly.
QObject* delayedRequestTarget()
{
    static QObject* target = new QObject(QCoreApplication::instance());
    return target;
}
// The address keeps the requests of different movies apart, as they share one target: cancelling
// "uncacheImages" for one movie leaves the others waiting. Scheduling and cancelling must build
// the name from the same text and the same object.
QString delayedRequestName(const QString& name, const void* movie)
{
    return name + QLatin1Char(':') + QString::number(quintptr(movie), 16);
}

// Only the web's own schemes are fetched from outside.
bool isWebURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The first existing file of an image: base.jpg, base.tiff, then the old archive.
QString firstExistingImageFile(const QString& base)
{
    // The order decides which file counts when several exist: a .jpg hides a .tiff, and both hide
    // the archive. removeFirstListedImageFile must keep the same order.
    for (const QString& path : { base + kJPEGExtension, base + kTIFFExtension, base }) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// Reads the image file of the base path. An old archive is read only through the
// bounds-checked reader; its image was stored upside down and comes as a flipped
// copy named for the preview drawing.
QImage readImageFile(const QString& base, const QString& uniqueID)
{
    const QString path = firstExistingImageFile(base);
    if (path.isEmpty())
        return {};
    // Only the archive has the bare base path, so a differing path means a JPEG or TIFF file that
    // QImage reads itself; an unreadable one gives a null image.
    if (path != base)
        return QImage(path);
    const QImage archived = unarchivedImageFromPath(path);
    if (archived.isNull())
        return {};
    QImage image = flippedImage(archived);
    // The ending _ARD_ is what grayScaleCopy looks for to pass the mark on to the grey version. An
    // image named with the ending (ARI) is not given this name.
    if (!imageName(archived).endsWith(QLatin1String(" (ARI)")))
        setImageName(image, QStringLiteral("_%1_ARD_").arg(uniqueID));
    return image;
}

// The loader keeps a marker for files it failed to load; a file written now must
// load again.
void forgetLoadedImageFiles(const QString& base)
{
    if (ZRBackgroundMovieRepresentationImageLoader* loader
        = ZRBackgroundMovieRepresentationImageLoader::sharedLoader()) {
        // Clears the three possible paths, not just the one written, because the loader may have
        // been asked for each of them.
        for (const QString& path : { base + kJPEGExtension, base + kTIFFExtension, base })
            loader->removeCachedImageForPath(path);
    }
}

void removeImageFile(const QString& path, const QString& kind)
{
    if (QFile::remove(path))
        ZRDebugLog(QStringLiteral("removed %1 image: %2").arg(kind, path));
    else
        ZRDebugLog(QStringLiteral("cannot remove %1 image: %2").arg(kind, path));
}

void removeFirstExistingImageFile(const QString& base, const QString& kind)
{
    const QString path = firstExistingImageFile(base);
    if (!path.isEmpty())
        removeImageFile(path, kind);
}

// The plain files of an image folder, by name, read at once.
QSet<QString> imageFileNamesIn(const QString& folder)
{
    // Answers names without the folder, so that testing for a movie's file is a set lookup instead
    // of a call to the file system.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    return QSet<QString>(names.cbegin(), names.cend());
}

// firstExistingImageFile answered from the folder's listing.
void removeFirstListedImageFile(const QString& folder, const QSet<QString>& names, const QString& uniqueID,
    const QString& kind)
{
    for (const QString& name : { uniqueID + kJPEGExtension, uniqueID + kTIFFExtension, uniqueID }) {
        if (names.contains(name)) {
            removeImageFile(stringByAppendingPathComponent(folder, name), kind);
            // Stops after the first match, as firstExistingImageFile would; a second file of the
            // same movie stays.
            return;
        }
    }
}

// Writes a new image file: TIFF with "Save TIFF Images", else JPEG. Logs failures.
void writeImageFile(const QImage& image, const QString& base, const QString& kind)
{
    // Read at each save, so a change of the setting holds from the next image on. Callers remove
    // the earlier file first: a new .tiff would otherwise stay hidden behind an old .jpg.
    const bool tiff = defaults().boolForKey(QStringLiteral("Save TIFF Images"));
    const QString path = base + (tiff ? kTIFFExtension : kJPEGExtension);
    const bool written = tiff ? writeToTIFFFile(image, path) : writeToJPEGFile(image, path);
    if (!written)
        ZRLog(QStringLiteral("cannot save %1 image: %2").arg(kind, path));
    forgetLoadedImageFiles(base);
}

QImage grayScaleCopy(const QImage& image, const QString& uniqueID)
{
    QImage gray = ZRImageAnalysis::grayScaleImage(image);
    // The grey image is a new one, so the mark in the name has to be set again.
    if (imageName(image).endsWith(QLatin1String("_ARD_")))
        setImageName(gray, QStringLiteral("_%1_GSC_ARD_").arg(uniqueID));
    return gray;
}

ZRValue movieValue(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    // The controller takes its movies as values, and a value holds a ZRObject, hence the cast to
    // the base class.
    return ZRValue(std::static_pointer_cast<ZRObject>(movie));
}

void redisplayPreview(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->updateMovieRepresentationPreview(movieValue(movie), false);
}

void queueForCrawler(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->addCrawler(movieValue(movie));
}
} // namespace

// --- Every movie -----------------------------------------------------------------

QString ZRMovieRepresentationPrototype::coverImagePath()
{
    // A path without an extension: the callers add .jpg or .tiff, and the bare path is itself the
    // name of an old archive.
    return stringByAppendingPathComponent(ZRCoverImagesPath(), uniqueLibraryID());
}

QString ZRMovieRepresentationPrototype::posterImagePath()
{
    return stringByAppendingPathComponent(ZRPosterImagesPath(), uniqueLibraryID());
}

// May read a file and, for a movie with an online cover, fetch it while the caller waits. Code
// that must not wait asks coverImageInstanceOnly with instanceOnly set.
QImage ZRMovieRepresentationPrototype::coverImage() { return coverImageInstanceOnly(false, false, false); }

QString ZRMovieRepresentationPrototype::coverImageOnlineURLString()
{
    return userSettings().stringForKey(Settings::CoverURL);
}

QUrl ZRMovieRepresentationPrototype::coverImageOnlineURL()
{
    const QString string = coverImageOnlineURLString();
    return string.isEmpty() ? QUrl() : QUrl(string);
}

bool ZRMovieRepresentationPrototype::hasCustomPosterImage() { return userSettings().boolForKey(Settings::CustomImage); }

// Sets no icon; at most it takes back the mark in the settings. With replaceExistingIcon false an
// existing mark ends the method early, so in effect the mark is cleared by calls that pass true. A
// null image, a movie without a path or the setting switched off changes nothing.
void ZRMovieRepresentationPrototype::setCoverImageAsFileIcon(const QImage& image, bool replaceExistingIcon)
{
    if (image.isNull() || !defaults().boolForKey(QStringLiteral("Use Covers As File Icons")) || path().isEmpty())
        return;
    ZRDictionary settings = userSettings();
    if (!replaceExistingIcon && settings.boolForKey(Settings::CoverIcon))
        return;
    // The desktop offers no custom icons for single files here, so the cover can
    // never become the file's icon: the mark says so.
    settings.removeObjectForKey(Settings::CoverIcon);
}

void ZRMovieRepresentationPrototype::setCustomPosterImageFromView(QWidget* view)
{
    if (!view) {
        // The custom mark must go first, as invalidatePosterImageIfNotCustom returns at once while
        // it is set.
        userSettings().removeObjectForKey(Settings::CustomImage);
        invalidatePosterImageIfNotCustom();
        return;
    }
    const std::shared_ptr<ZRMovie> movie = movieInstanceOnly(true, false);
    if (!movie || !movie->hasVideo())
        return;
    // Without a visible area the movie's own frame is taken, which does not depend on how large
    // the view is at the moment.
    if (userSettings().dictionaryForKey(Settings::VisibleArea).isNil()) {
        const QImage frame = movie->frameImageAtTime(movie->currentTime());
        if (!frame.isNull()) {
            setPosterImage(frame, true);
            return;
        }
    }
    // A cropped movie (or one without a frame now): what the view shows.
    const QRect visible = view->visibleRegion().boundingRect();
    // A view with no visible part is grabbed whole.
    const QImage shown = view->grab(visible.isEmpty() ? view->rect() : visible).toImage();
    if (!shown.isNull())
        setPosterImage(shown, true);
}

// Gives up the custom poster and has a new one made. setPosterImage comes here when it gets no
// usable image.
void ZRMovieRepresentationPrototype::clearPosterImage()
{
    setCustomPosterImageFromView(nullptr);
    queueForCrawler(selfPointer());
    redisplayPreview(selfPointer());
}

// Forwarded to the original (an original overrides each).
void ZRMovieRepresentationPrototype::saveCoverImage(const QImage& image)
{
    // Without an original the call does nothing, and the methods below that answer an image give a
    // null one. A new method of this kind needs its override in ZRMovieRepresentationOriginal,
    // where the work is done.
    if (auto owner = original())
        owner->saveCoverImage(image);
}
void ZRMovieRepresentationPrototype::saveCoverImage(const QByteArray& data)
{
    if (auto owner = original())
        owner->saveCoverImage(data);
}
void ZRMovieRepresentationPrototype::setCoverImage(const QImage& image)
{
    if (auto owner = original())
        owner->setCoverImage(image);
}
void ZRMovieRepresentationPrototype::setCoverImageOnlineURLString(const QString& string)
{
    if (auto owner = original())
        owner->setCoverImageOnlineURLString(string);
}
QImage ZRMovieRepresentationPrototype::cacheCircumventingCoverImage()
{
    auto owner = original();
    return owner ? owner->cacheCircumventingCoverImage() : QImage();
}
QImage ZRMovieRepresentationPrototype::coverImageInstanceOnly(bool instanceOnly, bool grayScale, bool lowResolution)
{
    auto owner = original();
    return owner ? owner->coverImageInstanceOnly(instanceOnly, grayScale, lowResolution) : QImage();
}
void ZRMovieRepresentationPrototype::savePosterImage(const QImage& image)
{
    if (auto owner = original())
        owner->savePosterImage(image);
}
QImage ZRMovieRepresentationPrototype::setPosterImage(const QImage& image, bool isCustomImage)
{
    // The answer is the poster as the original made it from the image, which need not be the image
    // passed in.
    auto owner = original();
    return owner ? owner->setPosterImage(image, isCustomImage) : QImage();
}
QImage ZRMovieRepresentationPrototype::cacheCircumventingPosterImageWithMaximumSizeApplied(
    bool applyMaximum, bool create)
{
    auto owner = original();
    return owner ? owner->cacheCircumventingPosterImageWithMaximumSizeApplied(applyMaximum, create) : QImage();
}
QImage ZRMovieRepresentationPrototype::posterImageInstanceOnly(
    bool instanceOnly, bool createIfNecessary, bool grayScale, bool lowResolution)
{
    auto owner = original();
    return owner ? owner->posterImageInstanceOnly(instanceOnly, createIfNecessary, grayScale, lowResolution) : QImage();
}
void ZRMovieRepresentationPrototype::uncacheImages()
{
    if (auto owner = original())
        owner->uncacheImages();
}
void ZRMovieRepresentationPrototype::uncacheImagesAfterDelay()
{
    if (auto owner = original())
        owner->uncacheImagesAfterDelay();
}
void ZRMovieRepresentationPrototype::invalidatePosterImageIfNotCustom()
{
    if (auto owner = original())
        owner->invalidatePosterImageIfNotCustom();
}
void ZRMovieRepresentationPrototype::loadImagesInBackground()
{
    if (auto owner = original())
        owner->loadImagesInBackground();
}
void ZRMovieRepresentationPrototype::loadImagesInBackgroundIfNecessary()
{
    if (auto owner = original())
        owner->loadImagesInBackgroundIfNecessary();
}

// Removes the image files of many movies. Just the files go: the images cached in the movies stay
// as they are.
void ZRMovieRepresentationOriginal::removeSavedImages(const ZRArray& movies)
{
    // What saveCoverImage and savePosterImage do with a null image, with each image
    // folder found and listed once instead of being asked about for every movie.
    const QString coverFolder = ZRCoverImagesPath();
    const QString posterFolder = ZRPosterImagesPath();
    // The listings are taken once and not updated in the loop, so a movie that occurs twice merely
    // logs a failed removal the second time.
    const QSet<QString> covers = imageFileNamesIn(coverFolder);
    const QSet<QString> posters = imageFileNamesIn(posterFolder);
    for (const ZRValue& value : movies) {
        // Values that hold something other than an original, a proxy for example, are passed over.
        const auto movie = value.objectAs<ZRMovieRepresentationOriginal>();
        if (!movie)
            continue;
        const QString uniqueID = movie->uniqueLibraryID();
        removeFirstListedImageFile(coverFolder, covers, uniqueID, QStringLiteral("cover"));
        // Asks for the cached cover alone, so no file is read here; without one the call does
        // nothing.
        movie->setCoverImageAsFileIcon(movie->coverImageInstanceOnly(true, false, false), true);
        // A still image is its own poster.
        if (!ZRMovieRepresentationIsConsideredStillImage(*movie))
            removeFirstListedImageFile(posterFolder, posters, uniqueID, QStringLiteral("poster"));
    }
}

// --- Covers ------------------------------------------------------------------------

void ZRMovieRepresentationOriginal::saveCoverImage(const QImage& image)
{
    const QString base = coverImagePath();
    // The old file goes whether or not a new one follows, so a null image means "remove the cover
    // file".
    removeFirstExistingImageFile(base, QStringLiteral("cover"));
    if (!image.isNull()) {
        // A saved file takes the place of the online cover. With a null image the address stays,
        // which setCoverImageOnlineURLString depends on: it stores the new address and then calls
        // this method to remove the old file.
        userSettings().removeObjectForKey(Settings::CoverURL);
        writeImageFile(image, base, QStringLiteral("cover"));
    }
    // Uses the cached cover, not the image passed in, so a caller with a new cover must put it
    // into the cache first, as setCoverImage does.
    setCoverImageAsFileIcon(images().cover, true);
}

void ZRMovieRepresentationOriginal::saveCoverImage(const QByteArray& data)
{
    // Empty data means the same as a null image: the file is removed and the address kept.
    if (data.isEmpty()) {
        saveCoverImage(QImage());
        return;
    }
    const QString base = coverImagePath();
    // The bytes are written as they came, under .jpg whatever their format; QImage looks at the
    // content of a file when the name does not fit.
    const QString path = base + kJPEGExtension;
    // Data from outside: only an image replaces the cover, and nothing else changes.
    if (QImage::fromData(data).isNull()) {
        ZRLog(QStringLiteral("cannot save cover image: %1").arg(path));
        return;
    }
    removeFirstExistingImageFile(base, QStringLiteral("cover"));
    userSettings().removeObjectForKey(Settings::CoverURL);
    if (!writeImageDataToFile(data, path))
        ZRLog(QStringLiteral("cannot save cover image: %1").arg(path));
    forgetLoadedImageFiles(base);
    setCoverImageAsFileIcon(images().cover, true);
}

void ZRMovieRepresentationOriginal::setCoverImage(const QImage& image)
{
    // The cache is filled before saving because saveCoverImage reads the cover from it. The grey
    // copy belongs to the old cover and is made anew on demand.
    images().cover = image;
    images().grayScaleCover = QImage();
    saveCoverImage(image);
    // Set for a null image too: the movie is then known to have no cover, and it is not looked for
    // again.
    images().isCoverChecked = true;
}

void ZRMovieRepresentationOriginal::setCoverImageOnlineURLString(const QString& string)
{
    ZRDictionary settings = userSettings();
    const ZRValue stored = settings.objectForKey(Settings::CoverURL);
    // The same address again changes nothing, which keeps the cover already loaded. A null string
    // means "no address"; an empty one that is not null is stored as it is.
    if (string.isNull() ? stored.isNil() : (stored.isString() && stored.toString() == string))
        return;
    if (string.isNull())
        settings.removeObjectForKey(Settings::CoverURL);
    else
        settings.setObject(string, Settings::CoverURL);
    images().cover = QImage();
    images().grayScaleCover = QImage();
    // The old file has to go, since cacheCircumventingCoverImage prefers a file to the address and
    // would bring the old cover back.
    saveCoverImage(QImage());
    // Opens the way for the next request, which finds no file and turns to the new address.
    images().isCoverChecked = false;
}

QImage ZRMovieRepresentationOriginal::cacheCircumventingCoverImage()
{
    // A cover that was checked and is null is known to be absent, so neither the disk nor the web
    // is asked again. The second test reads through m_images, so the first must be true only while
    // m_images exists.
    if (isCoverImageChecked() && m_images->cover.isNull())
        return {};
    QImage image = readImageFile(coverImagePath(), uniqueLibraryID());
    if (!image.isNull())
        return image;
    const QUrl url = coverImageOnlineURL();
    if (!isWebURL(url))
        return {};
    // The caller waits for the answer. A failed fetch becomes empty data, which gives a null image
    // and is not saved.
    const QByteArray data = dataViaSynchronousConnectionWithReturnedURL(url, nullptr).value_or(QByteArray());
    image = QImage::fromData(data);
    // Saving also drops the address, so the next lookup is answered by the file.
    if (!image.isNull())
        saveCoverImage(data);
    return image;
}

QImage ZRMovieRepresentationOriginal::coverImageInstanceOnly(bool instanceOnly, bool grayScale, bool)
{
    // Tested on m_images itself, so asking for a cached cover ends here for a movie without cached
    // images. The unnamed last parameter, the low resolution, has no effect for an original.
    if (instanceOnly && !m_images)
        return {};
    if (images().cover.isNull()) {
        if (instanceOnly || images().isCoverChecked)
            return {};
        images().cover = cacheCircumventingCoverImage();
        // Set even when no cover was found; otherwise each request for a movie without a cover
        // would go through the files again.
        images().isCoverChecked = true;
    }
    if (grayScale && !images().cover.isNull()) {
        // Made on first use and kept. Code that replaces the cover must clear the grey copy with
        // it, or the two drift apart.
        if (images().grayScaleCover.isNull())
            images().grayScaleCover = grayScaleCopy(images().cover, uniqueLibraryID());
        return images().grayScaleCover;
    }
    return images().cover;
}

// --- Posters -----------------------------------------------------------------------

QImage ZRMovieRepresentationOriginal::posterImage() { return posterImageInstanceOnly(false, true, false, false); }

void ZRMovieRepresentationOriginal::savePosterImage(const QImage& image)
{
    if (ZRMovieRepresentationIsConsideredStillImage(*this)) {
        // A still image is its own poster.
        if (!image.isNull())
            ZRLog(QStringLiteral("no need to save poster image for image %1: %2")
                      .arg(description(), ZRCallStackDescription()));
        return;
    }
    // As with covers, a null image just removes the file.
    const QString base = posterImagePath();
    removeFirstExistingImageFile(base, QStringLiteral("poster"));
    if (!image.isNull())
        writeImageFile(image, base, QStringLiteral("poster"));
}

QImage ZRMovieRepresentationOriginal::setPosterImage(const QImage& image, bool isCustomImage)
{
    images().grayScalePoster = QImage();
    // Empty settings, angle 0 and an empty size: the image is taken as it already looks, without
    // the movie's rotation or visible area applied once more.
    const QImage poster = image.isNull()
        ? QImage()
        : ZRBackgroundMovieRepresentationImageLoader::posterImageFromImage(image, ZRDictionary(), 0, QSizeF());
    if (poster.isNull()) {
        // No usable image counts as a request to drop the poster, which also removes the custom
        // mark and asks the crawler for a new one.
        clearPosterImage();
        return {};
    }
    images().poster = poster;
    // The mark protects the poster from invalidatePosterImageIfNotCustom until it is cleared.
    if (isCustomImage)
        userSettings().setBool(true, Settings::CustomImage);
    // For a still image savePosterImage writes nothing and just logs, and this test spares that
    // log line unless the image is a custom one.
    if (isCustomImage || !ZRMovieRepresentationIsConsideredStillImage(*this))
        savePosterImage(poster);
    return poster;
}

QImage ZRMovieRepresentationOriginal::cacheCircumventingPosterImageWithMaximumSizeApplied(
    bool applyMaximum, bool create)
{
    if (ZRMovieRepresentationIsConsideredStillImage(*this)) {
        // The movie's file is the picture, so the poster is made from it on demand, with the
        // settings and the angle applied, and no poster file is read or written.
        const QImage image(path());
        const int angle = ZRMovieRepresentationAngle(*this);
        ZRBackgroundMovieRepresentationImageLoader* loader = ZRBackgroundMovieRepresentationImageLoader::sharedLoader();
        if (applyMaximum && loader)
            return loader->posterImageFromImage(image, userSettings(), angle);
        // Without a loader the maximum is 500 by 500; an empty size stands for no maximum.
        return ZRBackgroundMovieRepresentationImageLoader::posterImageFromImage(
            image, userSettings(), angle, applyMaximum ? QSizeF(500.0, 500.0) : QSizeF());
    }
    // While the movie is being crawled the answer is null, even when a poster file exists.
    if (isBeingCrawled())
        return {};
    const QImage stored = readImageFile(posterImagePath(), uniqueLibraryID());
    // With create false the search ends at the stored file, and no movie is opened.
    if (!stored.isNull() || !create)
        return stored;

    // The poster made below is an automatic one. If the mark stayed,
    // invalidatePosterImageIfNotCustom would keep it as though the user had chosen it.
    userSettings().removeObjectForKey(Settings::CustomImage);
    const std::shared_ptr<ZRMovie> movie = movieForPosterFrame();
    if (!movie || !movie->hasVideo())
        return {};
    const double relativeTime = ZRMovie::previewImageRelativeTime();
    // A frame from inside the movie needs it loaded; at a relative time of practically 0 the
    // waiting is left out.
    if (relativeTime > 0.0001 && !path().isEmpty()) {
        QElapsedTimer waited;
        waited.start();
        // Waits up to 10 seconds, handling events in turns of at most 50 ms. Other code of the
        // program can run in here, so callers must not count on state they read before the call.
        // The local pointer keeps the movie alive meanwhile.
        while (movie->loadState() < ZRPlatformMovie::LoadStateComplete && waited.elapsed() < kMovieLoadWaitMilliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, kMovieLoadCheckMilliseconds);
    }
    ZRDebugLog(QStringLiteral("starting hail mary attempt to get frame image for movie: %1").arg(description()));
    const ZRMovieTime duration = movie->duration();
    QImage frame;
    if (movie->loadState() >= ZRPlatformMovie::LoadStateComplete) {
        // With a duration of 6000 in scale 600, which is 10 s, and a relative time of 0.25, the
        // value is 1500, or 2.5 s.
        const qint64 value = qint64(float(duration.timeValue) * float(relativeTime));
        frame = frameImageAtTime(ZRMovieTime::make(value, duration.timeScale), duration, movie.get());
    }
    // Second attempt, when the movie did not finish loading or gave no frame at that time: no time
    // means the movie's own poster image.
    if (frame.isNull())
        frame = frameImageAtTime(std::nullopt, duration, movie.get());
    if (frame.isNull())
        return {};
    const QImage poster
        = ZRBackgroundMovieRepresentationImageLoader::posterImageFromImage(frame, ZRDictionary(), 0, QSizeF());
    // Saved to disk but not put into the cache; that is left to posterImageInstanceOnly.
    savePosterImage(poster);
    return poster;
}

std::shared_ptr<ZRMovie> ZRMovieRepresentationOriginal::movieForPosterFrame()
{
    // The pooled movie, set up with the angle, visible area and aspect ratio.
    return movieInstanceOnly(false, false);
}

// Fetches a frame and applies the visible area: the frame is drawn enlarged onto a canvas of the
// movie's full size, so that the chosen part fills it. The result keeps the movie's proportions
// instead of those of the part. Without a visible area the frame comes back as it is.
QImage ZRMovieRepresentationOriginal::frameImageAtTime(
    const std::optional<ZRMovieTime>& time, const ZRMovieTime&, ZRMovie* movie)
{
    if (!movie)
        return {};
    const QImage frame = time ? movie->frameImageAtTime(*time) : movie->posterImage();
    const ZRDictionary area = userSettings().dictionaryForKey(Settings::VisibleArea);
    if (frame.isNull() || area.isNil())
        return frame;
    const double x = area.floatForKey(QStringLiteral("x"));
    const double y = area.floatForKey(QStringLiteral("y"));
    const double w = area.floatForKey(QStringLiteral("w"));
    const double h = area.floatForKey(QStringLiteral("h"));
    // An area without width or height crops nothing (and would divide by zero).
    if (!(w > 0.0) || !(h > 0.0))
        return frame;
    const QSizeF layoutSize = movie->rotationAdjustedNaturalMovieSize();
    const QSize canvasSize(int(std::floor(layoutSize.width())), int(std::floor(layoutSize.height())));
    if (canvasSize.isEmpty())
        return frame;
    // x, y, w and h are fractions of the picture. On a canvas of 640 by 480 with w and h of 0.5,
    // the picture is drawn at 1280 by 960.
    const double enlargedWidth = std::floor(canvasSize.width() / w);
    const double enlargedHeight = std::floor(canvasSize.height() / h);
    // The area's origin is measured from the bottom; the canvas is drawn top-down.
    const double left = -std::floor(x * enlargedWidth);
    const double bottom = -std::floor(y * enlargedHeight);
    // Carrying on with x = 0.25 and y = 0: left is -320, bottom is 0 and top is 480 - 960 = -480,
    // so the lower half of the picture shows, centred sideways.
    const double top = canvasSize.height() - (bottom + enlargedHeight);
    QImage canvas(canvasSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(left, top, enlargedWidth, enlargedHeight), frame);
    painter.end();
    return canvas;
}

QImage ZRMovieRepresentationOriginal::posterImageInstanceOnly(
    bool instanceOnly, bool createIfNecessary, bool grayScale, bool)
{
    // The poster is in use again, so a pending request to drop it is called off; a caller that is
    // done with it has to ask for the delay anew.
    cancelUncacheImagesAfterDelay();
    if (instanceOnly && !m_images)
        return {};
    // Posters have no "checked" mark as covers do: while none is found, each call that is not
    // limited to the instance searches again.
    if (images().poster.isNull() && !instanceOnly)
        images().poster = cacheCircumventingPosterImageWithMaximumSizeApplied(true, createIfNecessary);
    if (grayScale && !images().poster.isNull()) {
        if (images().grayScalePoster.isNull())
            images().grayScalePoster = grayScaleCopy(images().poster, uniqueLibraryID());
        return images().grayScalePoster;
    }
    return images().poster;
}

void ZRMovieRepresentationOriginal::invalidatePosterImageIfNotCustom()
{
    if (hasCustomPosterImage())
        return;
    if (m_images) {
        m_images->poster = QImage();
        m_images->grayScalePoster = QImage();
        // May give up the image record, so m_images must not be used after this without a new
        // test.
        releaseImagesIfEmpty();
    }
    // The file must be gone before posterImage() below, which would otherwise read the old poster
    // back in.
    if (!ZRMovieRepresentationIsConsideredStillImage(*this))
        removeFirstExistingImageFile(posterImagePath(), QStringLiteral("poster"));
    // A movie open and idle gets its new poster at once; others through the crawler.
    const std::shared_ptr<ZRMovie> movie = movieInstanceOnly(true, false);
    if (movie && movie->loadState() >= ZRPlatformMovie::LoadStateComplete && !movie->isPlaying())
        posterImage();
    else
        queueForCrawler(selfPointer());
}

// --- Cache release -----------------------------------------------------------------

void ZRMovieRepresentationOriginal::uncacheImages()
{
    // Empties the memory and leaves the files, so the images can be read again when next needed.
    if (!m_images)
        return;
    if (!m_images->cover.isNull())
        ZRDebugLog(QStringLiteral("uncached cover image: %1").arg(description()));
    if (!m_images->poster.isNull())
        ZRDebugLog(QStringLiteral("uncached poster image: %1").arg(description()));
    m_images->cover = QImage();
    m_images->grayScaleCover = QImage();
    // Without this the empty cover would pass for one known to be absent and would not be loaded
    // again.
    m_images->isCoverChecked = false;
    m_images->poster = QImage();
    m_images->grayScalePoster = QImage();
    releaseImagesIfEmpty();
}

void ZRMovieRepresentationOriginal::uncacheImagesAfterDelay()
{
    // Starts the wait afresh: repeated calls lead to one release, 5 seconds after the last of
    // them.
    cancelUncacheImagesAfterDelay();
    // The delay follows the poster; a movie with just a cover in its cache gets no request.
    if (!m_images || m_images->poster.isNull())
        return;
    const std::weak_ptr<ZRObject> weak = weak_from_this();
    ZRDelayedPerformer::performSelector(
        delayedRequestTarget(), delayedRequestName(QStringLiteral("uncacheImages"), this),
        [weak] {
            if (auto movie = std::dynamic_pointer_cast<ZRMovieRepresentationOriginal>(weak.lock()))
                movie->uncacheImages();
        },
        kUncacheDelay);
}

void ZRMovieRepresentationOriginal::cancelUncacheImagesAfterDelay()
{
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(
        delayedRequestTarget(), delayedRequestName(QStringLiteral("uncacheImages"), this));
}

// --- Background loading ------------------------------------------------------------

void ZRMovieRepresentationOriginal::loadImagesInBackgroundIfNecessary()
{
    // A checked cover is enough here, even a null one, whereas a poster has to be present.
    if (!images().poster.isNull() && images().isCoverChecked)
        return;
    checkCoverImage(!images().isCoverChecked, images().poster.isNull());
}

void ZRMovieRepresentationOriginal::checkCoverImage(bool checkCover, bool loadPoster)
{
    // Leaves before isCoverChecked is set, so the cover is asked for again by a later call.
    if (isBeingCrawled() || isDownloading())
        return;
    // Decided once per process; "Save TIFF Images" turns TIFF loading on for good.
    static const auto [loadsTIFFImages, loadsArchivedImages] = [] {
        // TIFF files saved once must stay loadable after saving as TIFF is switched off, so the
        // loading setting is stored as well. These settings steer the background loading;
        // readImageFile considers the TIFF and archive files regardless.
        if (defaults().boolForKey(QStringLiteral("Save TIFF Images")))
            defaults().setBool(true, QStringLiteral("Load TIFF Images"));
        return std::pair { defaults().boolForKey(QStringLiteral("Load TIFF Images")),
            !defaults().boolForKey(QStringLiteral("Ignore Archived Images")) };
    }();
    ZRBackgroundMovieRepresentationImageLoader* loader = ZRBackgroundMovieRepresentationImageLoader::sharedLoader();
    if (!loader)
        return;
    const std::shared_ptr<ZRMovieRepresentationPrototype> self = selfPointer();
    // Up to three requests go out for one image, without testing which files exist, so some of
    // them may find nothing; storePosterImage is built to cope with that.
    const auto loadFiles = [&](const QString& base, bool poster) {
        loader->loadImageAtPathAsPosterImageForMovieRepresentation(base + kJPEGExtension, poster, self);
        if (loadsTIFFImages)
            loader->loadImageAtPathAsPosterImageForMovieRepresentation(base + kTIFFExtension, poster, self);
        if (loadsArchivedImages)
            loader->loadArchivedImageAtPathAsPosterImageForMovieRepresentation(base, poster, self);
    };

    if (checkCover) {
        const QString base = coverImagePath();
        if (!coverImageOnlineURLString().isEmpty()) {
            // A fetched cover is saved as .jpg, so that is the one file to look for before the web
            // is asked.
            if (QFileInfo(base + kJPEGExtension).isFile())
                loader->loadImageAtPathAsPosterImageForMovieRepresentation(base + kJPEGExtension, false, self);
            else if (const QUrl url = coverImageOnlineURL(); isWebURL(url))
                loader->loadImageAtURLAsCoverImageForMovieRepresentation(url, self);
        } else {
            loadFiles(base, false);
        }
        // Set when the cover is requested, not when it arrives. Until then coverImageInstanceOnly
        // answers null instead of reading or fetching the cover while the caller waits.
        images().isCoverChecked = true;
    }
    if (loadPoster) {
        if (ZRMovieRepresentationIsConsideredStillImage(*this))
            loader->loadImageAtURLAsPosterImageFromRawImageForMovieRepresentation(URL(), self);
        else
            loadFiles(posterImagePath(), true);
    }
}

void ZRMovieRepresentationOriginal::storeCoverImage(const QImage& image, const ZRImageLoadRequest& request)
{
    if (image.isNull())
        return;
    // Cached before the saving below, which takes the cover for the file icon from the cache.
    images().cover = image;
    images().grayScaleCover = QImage();
    const ZRValue data = request.backgroundImageLoaderUserInfoObjectForKey(QStringLiteral("Data"));
    // Data with the request means bytes that still have to be saved. Without it there is nothing
    // to write, and just the icon mark is looked at.
    if (data.isData())
        saveCoverImage(data.toData());
    else
        setCoverImageAsFileIcon(image, false);
    redisplayPreview(selfPointer());
}

void ZRMovieRepresentationOriginal::storePosterImage(const QImage& image, const ZRImageLoadRequest&)
{
    // A new result makes the pending crawl obsolete; when this one is a failure too, the wait
    // begins again below.
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(
        delayedRequestTarget(), delayedRequestName(QStringLiteral("getMissingPosterImageViaCrawling"), this));
    if (!image.isNull()) {
        images().poster = image;
        images().grayScalePoster = QImage();
    } else {
        // A failed request means nothing once another file of the same movie has delivered the
        // poster.
        if (!images().poster.isNull())
            return;
        if (!isMissing()) {
            // The crawl waits 5 seconds, which gives the other requests for this poster time to
            // succeed and cancel it.
            const std::weak_ptr<ZRObject> weak = weak_from_this();
            ZRDelayedPerformer::performSelector(
                delayedRequestTarget(), delayedRequestName(QStringLiteral("getMissingPosterImageViaCrawling"), this),
                [weak] {
                    if (auto movie = std::dynamic_pointer_cast<ZRMovieRepresentationOriginal>(weak.lock()))
                        movie->getMissingPosterImageViaCrawling();
                },
                kCrawlingDelay);
            return;
        }
        // The movie's file is missing, so a crawl could not get a frame from it; the movie is
        // marked and its preview redrawn instead.
        setLemon(true);
    }
    redisplayPreview(selfPointer());
}

void ZRMovieRepresentationOriginal::getMissingPosterImageViaCrawling()
{
    // The poster may have been set by another way during the wait.
    if (m_images && !m_images->poster.isNull())
        return;
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller)
        return;
    const QString continueName = QStringLiteral("continueCrawling");
    // This request is keyed by the controller, not by the movie, so when many movies come here in
    // quick succession, each replaces the pending request and the crawler is started once, 0.1
    // seconds after the last.
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(controller, continueName);
    queueForCrawler(selfPointer());
    ZRDelayedPerformer::performSelector(
        controller, continueName, [controller] { controller->continueCrawling(); }, kContinueCrawlingDelay);
}
