#pragma once

#include "foundation/images/ZRBackgroundImageLoader.h"

#include <QMutex>
#include <QSizeF>

#include <memory>

class ZRMovieRepresentationPrototype;

// The background image loader through which every movie's cover and poster files
// are loaded, and the one place where a poster is made from a raw image: brought to
// its full pixel size, rotated by the movie's angle, cropped to its visible area,
// given its aspect ratio and scaled for the preview size.
//
// The application makes the shared loader as one of these before its first event,
// so sharedLoader() of either class answers this instance. The preview views set
// its maximum size; a change tells the application (maximumSizeChange) that cached
// previews must be remade.
class ZRBackgroundMovieRepresentationImageLoader : public ZRBackgroundImageLoader {
    Q_OBJECT
public:
    // The name the maximum-size change is known by outside this class.
    static inline const QString MaximumSizeChangeNotification
        = QStringLiteral("com.orbitfold.ZRBackgroundMovieRepresentationImageLoader.MaximumSizeChange");

    // The shared loader when it was made as this class (it is made so on the first
    // call when no loader exists yet); null when a plain loader was made first.
    static ZRBackgroundMovieRepresentationImageLoader* sharedLoader();

    explicit ZRBackgroundMovieRepresentationImageLoader(QObject* parent = nullptr);
    ~ZRBackgroundMovieRepresentationImageLoader() override;

    // The size posters are scaled into (zero until set; a width of at most 0.1
    // counts as unset, and posters are then scaled into 500 x 500).
    QSizeF maximumSize() const;
    // Main thread. A new size posts maximumSizeChange when a size was set before
    // (the first size after launch posts nothing).
    void setMaximumSize(const QSizeF& size);

    // "Poster Image" YES; with tweak also the movie's "Visible Area" and "Aspect
    // Ratio" (when set), its "Angle" (when not 0) and "Tweak" YES. A new record.
    static ZRDictionary posterImageUserInfoForMovieRepresentation(
        const std::shared_ptr<ZRMovieRepresentationPrototype>& movie, bool tweak);

    // The request forms (main thread). Each answers what the base loader answers and
    // caches nothing; the movie's original is called back (storeCoverImage or
    // storePosterImage).
    QImage loadImageAtURLAsCoverImageForMovieRepresentation(
        const QUrl& url, const std::shared_ptr<ZRMovieRepresentationPrototype>& movie);
    QImage loadImageAtURLAsPosterImageFromRawImageForMovieRepresentation(
        const QUrl& url, const std::shared_ptr<ZRMovieRepresentationPrototype>& movie);
    QImage loadImageAtPathAsPosterImageForMovieRepresentation(
        const QString& path, bool posterImage, const std::shared_ptr<ZRMovieRepresentationPrototype>& movie);
    QImage loadArchivedImageAtPathAsPosterImageForMovieRepresentation(
        const QString& path, bool posterImage, const std::shared_ptr<ZRMovieRepresentationPrototype>& movie);

    // The poster of an image (safe on any thread): see the source for the steps. A
    // missing or degenerate image gives a 1 x 1 black image. A maximum side of at
    // most 0.1 scales nothing.
    static QImage posterImageFromImage(
        const QImage& image, const ZRDictionary& settings, int angle, const QSizeF& maximumSize);
    // The same at this loader's maximum size (500 x 500 while unset). Callers that
    // have no loader at hand ask the shared one.
    QImage posterImageFromImage(const QImage& image, const ZRDictionary& settings, int angle) const;

signals:
    // The maximum size changed: cached previews are out of date.
    void maximumSizeChange();

protected:
    QList<ZRImageLoadRequest> enumerationSequenceForRequests(const QList<ZRImageLoadRequest>& requests) override;
    bool sendEmptyCallbackForRequest(const ZRImageLoadRequest& request) override;
    void setImage(const QImage& image, const QByteArray& data, ZRImageLoadRequest& request) override;

private:
    // Rewrites an archived image as an ordinary file beside the archive, which then
    // goes to the Trash (main thread) once the new file is written.
    void convertArchivedImage(const QImage& image, const QUrl& archiveURL);

    mutable QMutex m_maximumSizeLock;
    QSizeF m_maximumSize;
};
