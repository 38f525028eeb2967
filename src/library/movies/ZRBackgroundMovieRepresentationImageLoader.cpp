/*
 * Loads covers and posters for movies and shapes them before they are delivered. A load method
 * finds the movie's original, picks the callback that stores the result there, and describes the
 * wanted treatment in a user info record. When the image has arrived, setImage reads that record
 * and passes the image on as it is, scales it, or flips an archived poster. Poster construction
 * rotates, crops, stretches and scales in that order, using the maximum size, which is shared
 * under a lock.
 */
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"

#include "foundation/images/ZRImageExtensions.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "library/movies/ZRMovieRepresentationImageSupport.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {
// Marks a request as one for a poster. It decides whether an archived image is flipped and whether
// an empty result is called back.
const QString kPosterImageKey = QStringLiteral("Poster Image");
const QString kTweakKey = QStringLiteral("Tweak");
// Set to true when the request is made; setImage tests for its presence and puts the received
// bytes in its place.
const QString kDataKey = QStringLiteral("Data");
const QString kAngleKey = QStringLiteral("Angle");
// Posters are scaled into this size while no maximum size is set.
const QSizeF kDefaultMaximumSize(500.0, 500.0);
// From this many queued requests on, the newest are worked on first.
constexpr qsizetype kInOrderBatchLimit = 300;

// A 1 x 1 black image: the poster of an image that gives none.
QImage fallbackPosterImage()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// The object the results are stored in: the movie's original if it names one, otherwise the movie
// itself if it is an original. With null the load methods return an empty image and request
// nothing.
std::shared_ptr<ZRMovieRepresentationOriginal> originalOf(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    if (!movie)
        return nullptr;
    if (auto original = movie->original())
        return original;
    return std::dynamic_pointer_cast<ZRMovieRepresentationOriginal>(movie);
}

ZRImageLoadCallback coverCallback() { return ZRImageLoadCallbackTo(&ZRMovieRepresentationOriginal::storeCoverImage); }
ZRImageLoadCallback posterCallback() { return ZRImageLoadCallbackTo(&ZRMovieRepresentationOriginal::storePosterImage); }
} // namespace

ZRBackgroundMovieRepresentationImageLoader* ZRBackgroundMovieRepresentationImageLoader::sharedLoader()
{
    // Null if the shared loader is of another class.
    return qobject_cast<ZRBackgroundMovieRepresentationImageLoader*>(sharedLoaderMadeBy(
        []() -> ZRBackgroundImageLoader* { return new ZRBackgroundMovieRepresentationImageLoader; }));
}

ZRBackgroundMovieRepresentationImageLoader::ZRBackgroundMovieRepresentationImageLoader(QObject* parent)
    : ZRBackgroundImageLoader(parent)
{
}

// Waits here, not just in the base class, because by the time the base destructor runs the size
// lock and the overrides of this class are gone.
ZRBackgroundMovieRepresentationImageLoader::~ZRBackgroundMovieRepresentationImageLoader() { waitForDone(); }

// --- Maximum size ----------------------------------------------------------------

QSizeF ZRBackgroundMovieRepresentationImageLoader::maximumSize() const
{
    QMutexLocker locker(&m_maximumSizeLock);
    return m_maximumSize;
}

void ZRBackgroundMovieRepresentationImageLoader::setMaximumSize(const QSizeF& size)
{
    QMutexLocker locker(&m_maximumSizeLock);
    if (m_maximumSize == size)
        return;
    // A width up to 0.1 counts as not set. Setting 200 x 300 for the first time therefore emits
    // nothing, and changing it to 400 x 600 emits the signal.
    const bool wasSet = m_maximumSize.width() > 0.1;
    m_maximumSize = size;
    // Released before the signal, since a directly connected slot that asks for maximumSize()
    // takes the same lock.
    locker.unlock();
    // Listeners remake their previews at once, with the new size in place.
    if (wasSet)
        emit maximumSizeChange();
}

// --- Requests --------------------------------------------------------------------

ZRDictionary ZRBackgroundMovieRepresentationImageLoader::posterImageUserInfoForMovieRepresentation(
    const std::shared_ptr<ZRMovieRepresentationPrototype>& movie, bool tweak)
{
    ZRDictionary userInfo = ZRDictionary::create();
    userInfo.setBool(true, kPosterImageKey);
    // Without tweak the record holds nothing but the poster mark, so the image is scaled but
    // neither cropped nor turned.
    if (!tweak || !movie)
        return userInfo;
    // Copies: the record goes to worker threads, the movie's settings stay here.
    const ZRDictionary settings = movie->userSettings();
    const ZRDictionary visibleArea = settings.dictionaryForKey(ZRMovieUserSettings::VisibleArea);
    if (!visibleArea.isNil())
        userInfo.setObject(visibleArea.deeplyMutableCopy(), ZRMovieUserSettings::VisibleArea);
    const ZRValue aspectRatio = settings.objectForKey(ZRMovieUserSettings::AspectRatio);
    if (!aspectRatio.isNil())
        userInfo.setObject(aspectRatio, ZRMovieUserSettings::AspectRatio);
    const int angle = ZRMovieRepresentationAngle(*movie);
    if (angle != 0)
        userInfo.setInteger(angle, kAngleKey);
    userInfo.setBool(true, kTweakKey);
    return userInfo;
}

QImage ZRBackgroundMovieRepresentationImageLoader::loadImageAtURLAsCoverImageForMovieRepresentation(
    const QUrl& url, const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    const auto original = originalOf(movie);
    if (!original)
        return {};
    return loadImageAtURL(url, false, original, coverCallback(), ZRDictionary { { kDataKey, true } });
}

QImage ZRBackgroundMovieRepresentationImageLoader::loadImageAtURLAsPosterImageFromRawImageForMovieRepresentation(
    const QUrl& url, const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    const auto original = originalOf(movie);
    if (!original)
        return {};
    // The settings come from the movie that was passed in, while the result goes to its original,
    // so a proxy's own crop and angle shape the poster.
    return loadImageAtURL(
        url, false, original, posterCallback(), posterImageUserInfoForMovieRepresentation(movie, true));
}

QImage ZRBackgroundMovieRepresentationImageLoader::loadImageAtPathAsPosterImageForMovieRepresentation(
    const QString& path, bool posterImage, const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    const auto original = originalOf(movie);
    if (!original)
        return {};
    if (posterImage)
        return loadImageAtPath(
            path, false, original, posterCallback(), posterImageUserInfoForMovieRepresentation(movie, false));
    // No user info: without the poster mark and the tweak mark the image is just scaled.
    return loadImageAtPath(path, false, original, coverCallback());
}

QImage ZRBackgroundMovieRepresentationImageLoader::loadArchivedImageAtPathAsPosterImageForMovieRepresentation(
    const QString& path, bool posterImage, const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    const auto original = originalOf(movie);
    if (!original)
        return {};
    if (posterImage)
        return loadArchivedImageAtPath(
            path, false, original, posterCallback(), posterImageUserInfoForMovieRepresentation(movie, false));
    return loadArchivedImageAtPath(path, false, original, coverCallback());
}

// --- Hooks -----------------------------------------------------------------------

QList<ZRImageLoadRequest> ZRBackgroundMovieRepresentationImageLoader::enumerationSequenceForRequests(
    const QList<ZRImageLoadRequest>& requests)
{
    // A long queue means the user scrolled on: the newest requests are what is shown.
    if (requests.size() <= kInOrderBatchLimit)
        return requests;
    // 300 requests keep their order; with 301 the last one comes first.
    return QList<ZRImageLoadRequest>(requests.rbegin(), requests.rend());
}

bool ZRBackgroundMovieRepresentationImageLoader::sendEmptyCallbackForRequest(const ZRImageLoadRequest& request)
{
    // A movie without a poster asks the crawler; one without a cover has none.
    return request.backgroundImageLoaderUserInfo().boolForKey(kPosterImageKey);
}

// Chooses the treatment from the request and its record, and ends each path with one call of the
// base class, which gets the finished image. A null image goes through untouched. Images that are
// not archived are either delivered as they came, with their data kept in the record, or made into
// posters. Archived ones are flipped if they are posters, and may be converted to a current file
// format on the way.
void ZRBackgroundMovieRepresentationImageLoader::setImage(
    const QImage& image, const QByteArray& data, ZRImageLoadRequest& request)
{
    if (image.isNull()) {
        ZRBackgroundImageLoader::setImage(image, data, request);
        return;
    }
    ZRDictionary userInfo = request.backgroundImageLoaderUserInfo();
    if (!request.isArchived()) {
        // Tests for presence, not for true, because the value may already be the bytes. If no data
        // came, the true stays.
        if (!userInfo.objectForKey(kDataKey).isNil()) {
            // A cover from its web address: the movie saves the data as it came.
            if (!data.isEmpty())
                userInfo.setObject(data, kDataKey);
            ZRBackgroundImageLoader::setImage(image, data, request);
            return;
        }
        // Covers read from files pass here too and are scaled like posters.
        const bool tweak = userInfo.boolForKey(kTweakKey);
        // With the tweak mark the record itself serves as the settings, as it carries the visible
        // area and aspect ratio under the same keys as the movie's settings.
        const QImage poster = tweak ? posterImageFromImage(image, userInfo, userInfo.integerForKey(kAngleKey))
                                    : posterImageFromImage(image, ZRDictionary(), 0);
        ZRBackgroundImageLoader::setImage(poster, data, request);
        return;
    }

    QImage result = image;
    if (userInfo.boolForKey(kPosterImageKey)) {
        // Archived posters were stored upside down; the flipped copy is marked so
        // that the preview draws it upright.
        result = flippedImage(image);
        // A poster without this ending is named after its archive, "_name_ARD_", and delivered
        // here, so it does not reach the conversion. One with the ending has its name cleared and
        // goes on.
        if (!imageName(image).endsWith(QLatin1String(" (ARI)"))) {
            setImageName(result, QStringLiteral("_%1_ARD_").arg(request.url().fileName()));
            ZRBackgroundImageLoader::setImage(result, data, request);
            return;
        }
        setImageName(result, QString());
    }
    // Asked only for local files, because the conversion writes beside the archive and then
    // removes it.
    if (ZRUserDefaults::standardUserDefaults().boolForKey(
            QStringLiteral("Convert Archived Images During Background Loading"))
        && request.url().isLocalFile())
        convertArchivedImage(result, request.url());
    ZRBackgroundImageLoader::setImage(result, data, request);
}

// Writes the image beside the archive under the full old name plus an extension, so "/a/x.ext"
// becomes "/a/x.ext.jpg". The archive is given up only after the new file is written; if writing
// fails it stays and the failure is logged.
void ZRBackgroundMovieRepresentationImageLoader::convertArchivedImage(const QImage& image, const QUrl& archiveURL)
{
    const QString path = archiveURL.toLocalFile();
    const bool tiff = ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Save TIFF Images"));
    const QString newPath = path + (tiff ? QStringLiteral(".tiff") : QStringLiteral(".jpg"));
    const bool written = tiff ? writeToTIFFFile(image, newPath) : writeToJPEGFile(image, newPath);
    if (!written) {
        ZRLog(QStringLiteral("cannot write <%1>").arg(newPath));
        return;
    }
    // The Trash belongs to the main thread.
    QMetaObject::invokeMethod(
        this, [path] { moveFileToTrashOrDeleteWithoutAsking(path, true, true); }, Qt::QueuedConnection);
}

// --- Poster construction -----------------------------------------------------------

QImage ZRBackgroundMovieRepresentationImageLoader::posterImageFromImage(
    const QImage& image, const ZRDictionary& settings, int angle) const
{
    QSizeF maximum = maximumSize();
    // A size that is not set falls back to 500 x 500. The size is read once, so a change during
    // the construction does not mix two sizes.
    if (maximum.width() <= 0.1)
        maximum = kDefaultMaximumSize;
    return posterImageFromImage(image, settings, angle, maximum);
}

// Makes a poster in fixed steps: pixel size, rotation, visible area, aspect ratio, scaling,
// drawing. Two sizes are carried along: width and height are the part taken from the source,
// outputWidth and outputHeight what it is drawn into. An image too small at the start, or a result
// that rounds down to nothing, gives the 1 x 1 fallback instead of a null image.
QImage ZRBackgroundMovieRepresentationImageLoader::posterImageFromImage(
    const QImage& image, const ZRDictionary& settings, int angle, const QSizeF& maximumSize)
{
    // Sizes are points; Cocoa-style rectangles (origin at the bottom left) until the
    // drawing, where the source rectangle is turned top-down.
    if (image.isNull())
        return fallbackPosterImage();
    QSizeF pointSize = image.deviceIndependentSize();
    if (pointSize.width() < 1.0 || pointSize.height() < 1.0)
        return fallbackPosterImage();

    // Normalise: an image has one bitmap here, which becomes its point size.
    QImage source = image;
    // From here on one unit is one pixel, which the source rectangle of the drawing relies on. An
    // image of 2000 x 1000 pixels at ratio 2 counts as 2000 x 1000, not 1000 x 500. The ratio is
    // changed on the local copy, so the caller's image keeps its own.
    if (std::abs(source.devicePixelRatio() - 1.0) > 1e-9) {
        source.setDevicePixelRatio(1.0);
        pointSize = source.size();
    }
    QSizeF sourceSize = pointSize;

    // Rotation about the centre into a canvas of the rotated size; positive angles
    // turn the picture clockwise, as the movie does on screen.
    if (angle != 0) {
        // 90, 270 and -90 swap the sides; 180 keeps them.
        const bool quarterTurned = angle % 180 != 0;
        const QSizeF rotatedSize = quarterTurned ? sourceSize.transposed() : sourceSize;
        const QSize canvasSize(
            qMax(1, int(std::floor(rotatedSize.width()))), qMax(1, int(std::floor(rotatedSize.height()))));
        QImage rotated(canvasSize, QImage::Format_ARGB32_Premultiplied);
        rotated.fill(Qt::transparent);
        QPainter painter(&rotated);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Copies the pixels with their alpha instead of blending them with the canvas.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QTransform transform;
        // The transform applies to points in reverse order: the picture is drawn centred on the
        // origin, turned there, then moved to the middle of the canvas. For 400 x 200 at 90
        // degrees the canvas is 200 x 400, and the top left corner (-200, -100) turns to (100,
        // -200) and lands at (200, 0), the top right.
        transform.translate(rotatedSize.width() / 2, rotatedSize.height() / 2);
        transform.rotate(angle);
        painter.setTransform(transform);
        painter.drawImage(QPointF(-sourceSize.width() / 2, -sourceSize.height() / 2), source);
        painter.end();
        source = rotated;
        sourceSize = rotatedSize;
    }

    double x = 0.0, y = 0.0, width = sourceSize.width(), height = sourceSize.height();
    bool changed = false;
    const ZRDictionary visibleArea = settings.dictionaryForKey(ZRMovieUserSettings::VisibleArea);
    if (!visibleArea.isNil()) {
        // The area is given in fractions of the rotated picture. The offsets are computed first,
        // while width and height are still the full size. For 1000 x 500 with x 0.25, y 0, w 0.5
        // and h 0.5 this gives x 250, y 0 and a part of 500 x 250.
        x += width * visibleArea.floatForKey(QStringLiteral("x"));
        y += height * visibleArea.floatForKey(QStringLiteral("y"));
        width *= visibleArea.floatForKey(QStringLiteral("w"));
        height *= visibleArea.floatForKey(QStringLiteral("h"));
        changed = true;
    }
    double outputWidth = width, outputHeight = height;
    if (!settings.objectForKey(ZRMovieUserSettings::AspectRatio).isNil()) {
        // The ratio is height over width. The width is kept and the height follows: 500 wide at
        // 0.5625 gives 281.25, later 281. The source part is unchanged, so the picture is
        // stretched.
        outputHeight = outputWidth * settings.floatForKey(ZRMovieUserSettings::AspectRatio);
        changed = true;
    }

    // Scales down only when both sides exceed the maximum. With a maximum of 500 x 500, 2000 x 400
    // stays as it is, while 2000 x 1000 compares 4 with 2, takes the scale 500 / 1000 = 0.5 and
    // becomes 1000 x 500.
    bool scaled = false;
    if (maximumSize.width() > 0.1 && maximumSize.height() > 0.1 && outputWidth > maximumSize.width()
        && outputHeight > maximumSize.height()) {
        // Cover the maximum size: one side at its maximum, the other at least at its.
        const double scale = outputWidth / maximumSize.width() > outputHeight / maximumSize.height()
            ? maximumSize.height() / outputHeight
            : maximumSize.width() / outputWidth;
        outputWidth *= scale;
        outputHeight *= scale;
        scaled = true;
    }
    // Nothing to crop, stretch or scale: the source, turned if an angle was given, is returned
    // without another drawing.
    if (!scaled && !changed)
        return source;

    // Rounded down to whole pixels before the check, so a part less than one pixel wide becomes 0
    // and ends in the fallback.
    x = std::floor(x), y = std::floor(y), width = std::floor(width), height = std::floor(height);
    outputWidth = std::floor(outputWidth), outputHeight = std::floor(outputHeight);
    if (outputHeight < 1.0 || outputWidth < 1.0 || width <= 0.0 || height <= 0.0)
        return fallbackPosterImage();

    QImage poster(QSize(int(outputWidth), int(outputHeight)), QImage::Format_ARGB32_Premultiplied);
    poster.fill(Qt::transparent);
    QPainter painter(&poster);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Turns the bottom-left origin into a top-left one. A part 250 high at y 0 of a 500 high
    // source starts at 500 - 0 - 250 = 250, its lower half.
    const QRectF fromRect(x, sourceSize.height() - y - height, width, height); // top-down
    painter.drawImage(QRectF(0, 0, outputWidth, outputHeight), source, fromRect);
    painter.end();
    return poster;
}
