#pragma once

#include "foundation/images/ZRImageLoadRequest.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <optional>

class QThread;

// Makes a thumbnail of a movie file: a frame scaled to fit the maximum size, or a
// null image. Called on the loader's reading thread, so it must open the file on
// its own (never through the movie pool) and touch nothing of the main thread.
using ZRMovieFrameThumbnailProvider = std::function<QImage(const QUrl& fileURL, const QSize& maximumSize)>;

// Loads images off the main thread and hands each one back on the main thread to
// the receiver of its request.
//
// A cache keyed by the URL's absolute string holds loaded images and, while a URL
// is loading, an in-flight marker: a URL is never loaded twice at once. A request
// for a URL that is in flight returns nothing at once and is answered with the
// image of the load already running (once per receiver). A load that fails leaves
// the marker behind, so that the URL is not tried again until its entry is removed.
//
// Two engines: by default files are read one at a time on a serial worker and
// decoded on a thread pool (so callbacks may arrive in another order than the
// requests); with the user default "ZRBackgroundImageLoaderUsesDetachedThread" a
// background thread works through the queued requests in batches.
//
// Subclasses adapt the loader through four hooks, which run on worker threads.
// A subclass's destructor must call waitForDone() first, so that no worker is
// inside one of its hooks while it goes.
class ZRBackgroundImageLoader : public QObject {
    Q_OBJECT
public:
    // The process's one loader: made on the first call of any class's
    // sharedLoader() as an instance of that class, and kept for the life of the
    // process.
    static ZRBackgroundImageLoader* sharedLoader();

    explicit ZRBackgroundImageLoader(QObject* parent = nullptr);
    ~ZRBackgroundImageLoader() override;

    // The largest thumbnail (points).
    static QSize thumbnailMaximumSize() { return QSize(512, 512); }
    // Where movie files get their thumbnails; none by default (their thumbnail
    // requests then fail). The application connects the movie layer at launch.
    static void setMovieFrameThumbnailProvider(ZRMovieFrameThumbnailProvider provider);

    // The core request (main thread): the cached image of the URL when there is
    // one, else a null image, and the request goes to the engine unless the URL is
    // in flight or failed before.
    QImage loadQuickLookPreview(bool quickLook, const QUrl& url, bool archived, bool cacheImage,
        const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback, const ZRDictionary& userInfo = {});

    QImage loadImageAtURL(const QUrl& url, bool cacheImage, const ZRImageLoadReceiver& receiver,
        const ZRImageLoadCallback& callback, const ZRDictionary& userInfo = {});
    QImage loadImageAtURL(const QUrl& url, const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback);
    // The path forms load the file URL of the path; a null or empty path loads nothing.
    QImage loadImageAtPath(const QString& path, bool cacheImage, const ZRImageLoadReceiver& receiver,
        const ZRImageLoadCallback& callback, const ZRDictionary& userInfo = {});
    QImage loadImageAtPath(const QString& path, const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback);
    QImage loadArchivedImageAtPath(const QString& path, bool cacheImage, const ZRImageLoadReceiver& receiver,
        const ZRImageLoadCallback& callback, const ZRDictionary& userInfo = {});
    QImage loadArchivedImageAtPath(const QString& path, const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback);
    QImage loadQuickLookPreviewImageForPath(const QString& path, bool cacheImage, const ZRImageLoadReceiver& receiver,
        const ZRImageLoadCallback& callback, const ZRDictionary& userInfo = {});
    QImage loadQuickLookPreviewImageForPath(const QString& path, const ZRImageLoadReceiver& receiver,
        const ZRImageLoadCallback& callback);

    // True when the cache had an entry (image or marker) that was removed.
    bool removeCachedImageForURL(const QUrl& url);
    bool removeCachedImageForPath(const QString& path);
    bool clearCache();

    // Blocks until the workers are idle (shutdown, tests and benchmarks); the
    // answers they sent still wait in the main thread's event queue.
    void waitForDone();

    // A thumbnail of encoded image data: decoded at a size that fits the maximum
    // (never enlarged). Safe on any thread.
    static QImage thumbnailImageFromData(const QByteArray& data, const QSize& maximumSize);
    // The data of a file URL, or of an http or https URL (fetched with a time-out);
    // empty for any other scheme or on failure. Safe on any thread.
    static QByteArray readDataAtURL(const QUrl& url);

protected:
    using Factory = ZRBackgroundImageLoader* (*)();
    // sharedLoader() of a subclass: answers the shared loader, made by the factory
    // when there is none yet.
    static ZRBackgroundImageLoader* sharedLoaderMadeBy(Factory factory);

    // Hooks (worker threads).
    // The order in which the thread engine works through a batch.
    virtual QList<ZRImageLoadRequest> enumerationSequenceForRequests(const QList<ZRImageLoadRequest>& requests);
    // Stores the decoded image (null when nothing decoded) in the request; data is
    // the raw data it came from (empty for thumbnails).
    virtual void setImage(const QImage& image, const QByteArray& data, ZRImageLoadRequest& request);
    // Whether a failed load still calls its receiver back (with a null image).
    virtual bool sendEmptyCallbackForRequest(const ZRImageLoadRequest& request);
    // How many finished requests the thread engine hands to the main thread at once.
    virtual int coalescedCallbackChunkSizeForRequest(const ZRImageLoadRequest& request);

    // Work steps of the engines.
    bool determineImageForRequest(ZRImageLoadRequest& request);
    bool determineImageFromData(const QByteArray& data, ZRImageLoadRequest& request);
    void absorbRequest(const ZRImageLoadRequest& request);
    void absorbRequests(const QList<ZRImageLoadRequest>& requests);
    void spoolQueueAfterAbsorbingRequests(const QList<ZRImageLoadRequest>& requests);
    void processRequestsInSeparateThread();
    void triggerRequestProcessingThread();
    void triggerRequestProcessingThreadAfterDelay();

private:
    QImage loadFileAtPath(const QString& path, bool quickLook, bool archived, bool cacheImage,
        const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback, const ZRDictionary& userInfo);
    void submitToQueueEngine(const ZRImageLoadRequest& request);
    void finishOnMainThread(const ZRImageLoadRequest& request, bool absorb);
    void abandonRequest(const ZRImageLoadRequest& request);
    void decodeOnPool(std::function<bool()> decode, ZRImageLoadRequest request);
    QImage thumbnailImageForRequest(const ZRImageLoadRequest& request, bool* decodeLater, QByteArray* data);

    // Main thread: URL string -> image, or no value while in flight or after a failure.
    QHash<QString, std::optional<QImage>> m_cache;
    // Main thread: URL string -> the request being loaded for it.
    QHash<QString, ZRImageLoadRequest> m_inFlight;

    // Queue engine.
    QThreadPool m_readingQueue;
    QThreadPool m_decodingPool;

    // Thread engine; guarded by m_queueLock.
    QMutex m_queueLock;
    QList<ZRImageLoadRequest> m_queue;
    bool m_isSpooled = false;
    QList<QThread*> m_processingThreads;
};
