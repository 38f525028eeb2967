/*
 * Turns requests for images at URLs or paths into work for background threads and hands the
 * results back on the loader's own thread. The public load forms all end in
 * loadQuickLookPreview(), which answers from the cache, joins a load under way, or passes a new
 * request to one of two engines. Workers read and decode, store the image in the shared request
 * and post it back, where absorbRequest() or abandonRequest() updates the tables and calls the
 * receivers. The cache and the in-flight table have no lock, so workers must not touch them; only
 * the thread engine's queue is shared, under m_queueLock.
 */
#include "foundation/images/ZRBackgroundImageLoader.h"

#include "foundation/ZRDelayedPerformer.h"
#include "foundation/images/ZRImageExtensions.h"
#include "platform/values/ZRUserDefaults.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

namespace {
const QString kUsesDetachedThreadKey = QStringLiteral("ZRBackgroundImageLoaderUsesDetachedThread");
// The thread engine collects what arrives within this time into one batch.
constexpr double kProcessingThreadDelay = 0.01;
// Web reads give up after this long without progress.
constexpr int kTransferTimeoutMilliseconds = 60 * 1000;

// Guards the provider, which may be replaced while a worker is fetching it.
QMutex gProviderLock;
ZRMovieFrameThumbnailProvider gMovieFrameThumbnailProvider;

// Returns a copy, so that the lock is not held while a thumbnail is made and a provider replaced
// meanwhile stays alive until its call returns.
ZRMovieFrameThumbnailProvider movieFrameThumbnailProvider()
{
    QMutexLocker locker(&gProviderLock);
    return gMovieFrameThumbnailProvider;
}

QUrl fileURLForPath(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

// A file that the image readers know by its content (an image rather than a movie).
bool isImageFile(const QString& path)
{
    return !QImageReader::imageFormat(path).isEmpty();
}

void invokeCallback(const ZRImageLoadRequest& request)
{
    if (!request.hasCallback())
        return;
    const ZRImageLoadReceiver& receiver = request.backgroundImageLoaderCallbackReceiver();
    // The strong reference is taken before the check below, so that the receiver cannot go away
    // between the check and the call.
    const std::shared_ptr<ZRObject> holder = receiver.object(); // kept alive during the call
    if (!receiver.isAlive())
        return;
    request.callback()(request.image(), request);
}
} // namespace

ZRBackgroundImageLoader* ZRBackgroundImageLoader::sharedLoader()
{
    return sharedLoaderMadeBy([]() -> ZRBackgroundImageLoader* { return new ZRBackgroundImageLoader; });
}

ZRBackgroundImageLoader* ZRBackgroundImageLoader::sharedLoaderMadeBy(Factory factory)
{
    // Made on the main thread before any worker runs, and never destroyed.
    static ZRBackgroundImageLoader* instance = nullptr;
    if (!instance)
        instance = factory();
    return instance;
}

ZRBackgroundImageLoader::ZRBackgroundImageLoader(QObject* parent) : QObject(parent)
{
    m_readingQueue.setObjectName(QStringLiteral("com.orbitfold.ZRBackgroundImageLoader"));
    // One thread makes the pool a serial queue, so the queue engine has one read under way at a
    // time; the decoding pool keeps Qt's default thread count.
    m_readingQueue.setMaxThreadCount(1);
    m_decodingPool.setObjectName(QStringLiteral("com.orbitfold.ZRBackgroundImageLoader.decoding"));
}

ZRBackgroundImageLoader::~ZRBackgroundImageLoader()
{
    // The workers use this object, so they must end before its members go. Threads still listed
    // afterwards are those whose finished handler has not run yet, and they are deleted here.
    waitForDone();
    for (QThread* thread : std::as_const(m_processingThreads))
        delete thread;
}

void ZRBackgroundImageLoader::setMovieFrameThumbnailProvider(ZRMovieFrameThumbnailProvider provider)
{
    QMutexLocker locker(&gProviderLock);
    gMovieFrameThumbnailProvider = std::move(provider);
}

// --- Requests --------------------------------------------------------------------

QImage ZRBackgroundImageLoader::loadQuickLookPreview(bool quickLook, const QUrl& url, bool archived, bool cacheImage,
    const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback, const ZRDictionary& userInfo)
{
    // quickLook wins over archived when both are set.
    const ZRImageLoadRequest::Source source = quickLook ? ZRImageLoadRequest::Source::Thumbnail
        : archived                                      ? ZRImageLoadRequest::Source::Archive
                                                        : ZRImageLoadRequest::Source::ImageData;
    ZRImageLoadRequest request(url, source, cacheImage, receiver, callback, userInfo);
    const QString key = request.cacheKey();
    if (key.isEmpty())
        return {};

    // An entry without a value means in flight or failed. An image found here is only returned;
    // the callback is not called for it.
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd()) {
        if (cached->has_value())
            return **cached;
        // In flight: another receiver is answered with the image of the running
        // load; the same receiver asking again is not answered twice.
        const auto running = m_inFlight.constFind(key);
        // After a failure the marker has no running load, so the request ends here with a null
        // image. A request without a callback is not recorded either, as there would be nobody to
        // answer.
        if (running != m_inFlight.constEnd() && request.hasCallback()) {
            const void* identity = receiver.identity();
            bool known = running->backgroundImageLoaderCallbackReceiver().identity() == identity;
            for (const ZRImageLoadRequest& companion : std::as_const(running->companions()))
                known = known || companion.backgroundImageLoaderCallbackReceiver().identity() == identity;
            // Copies of a request share their companions, so one appended here is also seen by the
            // copy that a worker later sends back.
            if (!known)
                running->companions().append(request);
        }
        return {};
    }

    // The marker and the running request go in before the engine starts, so that a repeated
    // request finds them.
    m_cache.insert(key, std::nullopt);
    m_inFlight.insert(key, request);
    // The default is read for each new load, so a change takes effect with the next one, while the
    // other engine may still be finishing its work.
    if (ZRUserDefaults::standardUserDefaults().boolForKey(kUsesDetachedThreadKey)) {
        QMutexLocker locker(&m_queueLock);
        m_queue.append(request);
        // The flag stays true from the first queued request until a finished batch leaves the
        // queue empty. Requests arriving in between are only appended, and no second thread is
        // started for them.
        if (!m_isSpooled) {
            m_isSpooled = true;
            locker.unlock();
            triggerRequestProcessingThreadAfterDelay();
        }
    } else {
        submitToQueueEngine(request);
    }
    return {};
}

QImage ZRBackgroundImageLoader::loadImageAtURL(const QUrl& url, bool cacheImage, const ZRImageLoadReceiver& receiver,
    const ZRImageLoadCallback& callback, const ZRDictionary& userInfo)
{
    return loadQuickLookPreview(false, url, false, cacheImage, receiver, callback, userInfo);
}

QImage ZRBackgroundImageLoader::loadImageAtURL(const QUrl& url, const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback)
{
    // The short forms do not ask for caching: the image is delivered once, and a later request
    // loads it again.
    return loadQuickLookPreview(false, url, false, false, receiver, callback);
}

QImage ZRBackgroundImageLoader::loadImageAtPath(const QString& path, bool cacheImage, const ZRImageLoadReceiver& receiver,
    const ZRImageLoadCallback& callback, const ZRDictionary& userInfo)
{
    return loadFileAtPath(path, false, false, cacheImage, receiver, callback, userInfo);
}

QImage ZRBackgroundImageLoader::loadImageAtPath(const QString& path, const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback)
{
    return loadImageAtPath(path, false, receiver, callback);
}

QImage ZRBackgroundImageLoader::loadArchivedImageAtPath(const QString& path, bool cacheImage,
    const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback, const ZRDictionary& userInfo)
{
    return loadFileAtPath(path, false, true, cacheImage, receiver, callback, userInfo);
}

QImage ZRBackgroundImageLoader::loadArchivedImageAtPath(const QString& path, const ZRImageLoadReceiver& receiver,
    const ZRImageLoadCallback& callback)
{
    return loadArchivedImageAtPath(path, false, receiver, callback);
}

QImage ZRBackgroundImageLoader::loadQuickLookPreviewImageForPath(const QString& path, bool cacheImage,
    const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback, const ZRDictionary& userInfo)
{
    return loadFileAtPath(path, true, false, cacheImage, receiver, callback, userInfo);
}

QImage ZRBackgroundImageLoader::loadQuickLookPreviewImageForPath(const QString& path, const ZRImageLoadReceiver& receiver,
    const ZRImageLoadCallback& callback)
{
    return loadQuickLookPreviewImageForPath(path, false, receiver, callback);
}

QImage ZRBackgroundImageLoader::loadFileAtPath(const QString& path, bool quickLook, bool archived, bool cacheImage,
    const ZRImageLoadReceiver& receiver, const ZRImageLoadCallback& callback, const ZRDictionary& userInfo)
{
    if (path.isEmpty())
        return {};
    return loadQuickLookPreview(quickLook, fileURLForPath(path), archived, cacheImage, receiver, callback, userInfo);
}

bool ZRBackgroundImageLoader::removeCachedImageForURL(const QUrl& url)
{
    if (url.isEmpty() || !url.isValid())
        return false;
    // This text must equal the request's cacheKey(), or the entry is not found. Removing the
    // marker of a running load does not stop that load; the next request for the URL starts
    // another one beside it.
    return m_cache.remove(url.toString(QUrl::FullyEncoded));
}

bool ZRBackgroundImageLoader::removeCachedImageForPath(const QString& path)
{
    return !path.isEmpty() && removeCachedImageForURL(fileURLForPath(path));
}

bool ZRBackgroundImageLoader::clearCache()
{
    if (m_cache.isEmpty())
        return false;
    // m_inFlight is left alone, so running loads still answer their receivers and may put their
    // images into the emptied cache. Failed URLs lose their markers and can be tried again.
    m_cache.clear();
    return true;
}

void ZRBackgroundImageLoader::waitForDone()
{
    // Reads hand their decoding to the pool, so the pool is waited for after them.
    m_readingQueue.waitForDone();
    m_decodingPool.waitForDone();
    for (QThread* thread : std::as_const(m_processingThreads))
        thread->wait();
}

// --- Hooks -----------------------------------------------------------------------

QList<ZRImageLoadRequest> ZRBackgroundImageLoader::enumerationSequenceForRequests(const QList<ZRImageLoadRequest>& requests)
{
    // Arrival order. An override must return every request it was given: one left out is never
    // sent back, and its URL stays marked as in flight.
    return requests;
}

// On the decoding pool several calls may run at once, so an override must guard state it shares
// between requests. A null image leaves the request as it was.
void ZRBackgroundImageLoader::setImage(const QImage& image, const QByteArray& data, ZRImageLoadRequest& request)
{
    if (!image.isNull())
        request.setImage(image);
}

// Asked on a worker for the request itself, but on the loader's own thread for its companions, so
// an override must work on both.
bool ZRBackgroundImageLoader::sendEmptyCallbackForRequest(const ZRImageLoadRequest& request)
{
    return false;
}

int ZRBackgroundImageLoader::coalescedCallbackChunkSizeForRequest(const ZRImageLoadRequest& request)
{
    // Any value below 2 sends each finished request on its own.
    return 1;
}

// --- Reading and decoding -----------------------------------------------------------

QByteArray ZRBackgroundImageLoader::readDataAtURL(const QUrl& url)
{
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
    // Images from outside come only over the web's own schemes.
    const QString scheme = url.scheme().toLower();
    // An empty result is how callers learn of a failure, so an empty file counts as a failed load
    // too.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    // A network manager must be used in the thread it lives in, so each call makes its own. The
    // worker has no event loop running, and the local one below drives the transfer.
    QNetworkAccessManager manager;
    QNetworkRequest networkRequest(url);
    networkRequest.setTransferTimeout(kTransferTimeoutMilliseconds);
    // Follows redirects, but not from https to http.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(networkRequest);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
    // Without a status the value is 0, which the range check below refuses. A transfer that times
    // out is aborted and shows up as an error.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray data;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        data = reply->readAll();
    delete reply;
    return data;
}

QImage ZRBackgroundImageLoader::thumbnailImageFromData(const QByteArray& data, const QSize& maximumSize)
{
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const auto tooLarge = [&](const QSize& s) { return s.width() > maximumSize.width() || s.height() > maximumSize.height(); };
    // Scaling while reading saves decoding at full size: with a maximum of 512 x 512, 4000 x 3000
    // becomes 512 x 384. For 10000 x 10 the height would round down to 0, and expandedTo() raises
    // it to 1.
    if (size.isValid() && tooLarge(size))
        reader.setScaledSize(size.scaled(maximumSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    // Readers that cannot tell their size first, or ignore the scaled size.
    if (!image.isNull() && tooLarge(image.size()))
        image = image.scaled(maximumSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool ZRBackgroundImageLoader::determineImageForRequest(ZRImageLoadRequest& request)
{
    const QUrl url = request.url();
    if (url.isEmpty())
        return false;
    // Thumbnails are made for local files only. Image files are decoded here, and other files go
    // to the provider, if one is set.
    if (request.isQuickLook()) {
        if (!url.isLocalFile())
            return false;
        QImage image;
        if (isImageFile(url.toLocalFile()))
            image = thumbnailImageFromData(readDataAtURL(url), thumbnailMaximumSize());
        else if (const ZRMovieFrameThumbnailProvider provider = movieFrameThumbnailProvider())
            image = provider(url, thumbnailMaximumSize());
        if (image.isNull())
            return false;
        setImage(image, QByteArray(), request);
        return true;
    }
    const QByteArray data = readDataAtURL(url);
    if (data.isEmpty())
        return false;
    return determineImageFromData(data, request);
}

bool ZRBackgroundImageLoader::determineImageFromData(const QByteArray& data, ZRImageLoadRequest& request)
{
    const QImage image = request.isArchived() ? unarchivedImageFromData(data) : QImage::fromData(data);
    // The hook is called even when decoding gave nothing, so an override still sees the raw data.
    // The result tells whether decoding worked, not what the hook stored.
    setImage(image, data, request);
    return !image.isNull();
}

// --- Queue engine ----------------------------------------------------------------

void ZRBackgroundImageLoader::submitToQueueEngine(const ZRImageLoadRequest& request)
{
    m_readingQueue.start([this, queued = request] {
        ZRImageLoadRequest request = queued; // the same shared request
        // Runs on whichever worker ends the request. The hook is asked only after a failure, and
        // the queued call moves the outcome to the loader's thread, where the tables may be
        // changed.
        const auto finish = [this](ZRImageLoadRequest finished, bool succeeded) {
            const bool absorb = succeeded || sendEmptyCallbackForRequest(finished);
            QMetaObject::invokeMethod(
                this, [this, finished, absorb] { finishOnMainThread(finished, absorb); }, Qt::QueuedConnection);
        };
        const QUrl url = request.url();
        // Thumbnail requests for web URLs also take this branch, and determineImageForRequest()
        // fails them.
        if (request.isQuickLook() && !(url.isLocalFile() && isImageFile(url.toLocalFile()))) {
            // Movie frames (and files that are no image) are made here, one at a time.
            finish(request, determineImageForRequest(request));
            return;
        }
        // Read here, decode on the pool, so that reads never compete for the disk.
        const QByteArray data = readDataAtURL(url);
        if (data.isEmpty()) {
            finish(request, false);
            return;
        }
        // Handing over the data frees the reading thread for the next file while this one is
        // decoded.
        m_decodingPool.start([this, read = request, data, finish] {
            ZRImageLoadRequest request = read;
            if (!request.isQuickLook()) {
                finish(request, determineImageFromData(data, request));
                return;
            }
            const QImage image = thumbnailImageFromData(data, thumbnailMaximumSize());
            if (!image.isNull())
                setImage(image, QByteArray(), request);
            finish(request, !image.isNull());
        });
    });
}

void ZRBackgroundImageLoader::finishOnMainThread(const ZRImageLoadRequest& request, bool absorb)
{
    if (absorb)
        absorbRequest(request);
    else
        abandonRequest(request);
}

// --- Main thread -----------------------------------------------------------------

void ZRBackgroundImageLoader::absorbRequest(const ZRImageLoadRequest& request)
{
    const QString key = request.cacheKey();
    // If the entry was removed from the cache during the load, a newer request may stand under
    // this key. Only the request's own record is removed, so the newer load can still be joined.
    if (m_inFlight.value(key).isIdenticalTo(request))
        m_inFlight.remove(key);
    // Takes the companions out of the shared request before any callback runs, so each is answered
    // once.
    const QList<ZRImageLoadRequest> companions = std::exchange(request.companions(), {});

    if (request.hasImage()) {
        // One wish to cache, from the request or a companion, is enough. Without any, the marker
        // is removed so that the URL can be loaded again. The cache is settled before the
        // callbacks, which may ask for the same URL.
        bool cache = request.cachesImage();
        for (const ZRImageLoadRequest& companion : companions)
            cache = cache || companion.cachesImage();
        if (cache)
            m_cache.insert(key, request.image());
        else
            m_cache.remove(key);
        invokeCallback(request);
        for (ZRImageLoadRequest companion : companions) {
            companion.setImage(request.image());
            invokeCallback(companion);
        }
        return;
    }
    // A failed load that still answers: the marker stays.
    invokeCallback(request);
    for (const ZRImageLoadRequest& companion : companions)
        if (sendEmptyCallbackForRequest(companion))
            invokeCallback(companion);
}

void ZRBackgroundImageLoader::abandonRequest(const ZRImageLoadRequest& request)
{
    // m_cache is not touched, so the marker stays and blocks further tries. The request's own
    // receiver hears nothing; each companion is asked about separately.
    const QString key = request.cacheKey();
    if (m_inFlight.value(key).isIdenticalTo(request))
        m_inFlight.remove(key);
    for (const ZRImageLoadRequest& companion : std::exchange(request.companions(), {}))
        if (sendEmptyCallbackForRequest(companion))
            invokeCallback(companion);
}

void ZRBackgroundImageLoader::absorbRequests(const QList<ZRImageLoadRequest>& requests)
{
    for (const ZRImageLoadRequest& request : requests)
        absorbRequest(request);
}

// --- Thread engine ---------------------------------------------------------------

void ZRBackgroundImageLoader::spoolQueueAfterAbsorbingRequests(const QList<ZRImageLoadRequest>& requests)
{
    // The callbacks run before the lock is taken, because they may request images and so lock the
    // queue themselves. What they add is then counted by the check below.
    absorbRequests(requests);
    QMutexLocker locker(&m_queueLock);
    m_isSpooled = !m_queue.isEmpty();
    const bool again = m_isSpooled;
    locker.unlock();
    if (again)
        triggerRequestProcessingThreadAfterDelay();
}

void ZRBackgroundImageLoader::triggerRequestProcessingThreadAfterDelay()
{
    ZRDelayedPerformer::performSelector(
        this, QStringLiteral("triggerRequestProcessingThread"), [this] { triggerRequestProcessingThread(); },
        kProcessingThreadDelay);
}

void ZRBackgroundImageLoader::triggerRequestProcessingThread()
{
    QThread* thread = QThread::create([this] { processRequestsInSeparateThread(); });
    thread->setObjectName(QStringLiteral("ZRBackgroundImageLoader"));
    // Listed so that waitForDone() can wait for it.
    m_processingThreads.append(thread);
    // The signal comes from the new thread, so the handler is queued to the loader's thread, which
    // owns the list. It is connected before the start so that a quick finish is not missed.
    connect(thread, &QThread::finished, this, [this, thread] {
        m_processingThreads.removeOne(thread);
        thread->deleteLater();
    });
    thread->start();
}

void ZRBackgroundImageLoader::processRequestsInSeparateThread()
{
    QMutexLocker locker(&m_queueLock);
    // Takes the whole queue at once and frees the lock, so that new requests can be queued during
    // the slow loading.
    const QList<ZRImageLoadRequest> queued = std::exchange(m_queue, {});
    locker.unlock();

    const auto send = [this](auto step) { QMetaObject::invokeMethod(this, step, Qt::QueuedConnection); };
    QList<ZRImageLoadRequest> batch;
    for (ZRImageLoadRequest request : enumerationSequenceForRequests(queued)) {
        if (!determineImageForRequest(request) && !sendEmptyCallbackForRequest(request)) {
            send([this, request] { abandonRequest(request); });
            continue;
        }
        // With a chunk size of 3 and seven finished requests, two chunks of three are sent and the
        // seventh goes with the final call. A request with a size below 2 is sent at once and may
        // overtake those waiting in the batch.
        const int chunkSize = coalescedCallbackChunkSizeForRequest(request);
        if (chunkSize < 2) {
            send([this, request] { absorbRequest(request); });
            continue;
        }
        batch.append(request);
        if (batch.size() >= chunkSize)
            send([this, chunk = std::exchange(batch, {})] { absorbRequests(chunk); });
    }
    // Sent even when the batch is empty, because this call clears m_isSpooled or starts the next
    // round; without it later requests would stay in the queue.
    send([this, batch] { spoolQueueAfterAbsorbingRequests(batch); });
}
